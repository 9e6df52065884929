#include "scaled_pictures.h"

#include <QFile>
#include <QPixmap>
#include <cmath>
#include <optional>
#include <string>

#include "artwork.h"
#include "resources/pixel_rules.h"
#include "resources/skin_scaling.h"
#include "skin_bitmap.h"

namespace qt_host {
namespace {

constexpr int kBaseCursorSize = 32;

QByteArray ReadResource(const QString& file) {
  QFile resource(QStringLiteral(":/") + file);
  return resource.open(QIODevice::ReadOnly) ? resource.readAll() : QByteArray();
}

int Rounded(qreal value) {
  return static_cast<int>(std::lround(value));
}

}  // namespace

QRect ToDevicePixels(const QRect& box, qreal ratio) {
  const auto device = [ratio](int x) { return pixel_rules::ToDevice(x, {ratio}); };
  const QPoint topLeft(device(box.left()), device(box.top()));
  const QPoint end(device(box.left() + box.width()), device(box.top() + box.height()));
  return {topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())};
}

QImage LoadPictureForRatio(std::string_view name, QSize clientSize, qreal ratio) {
  if (ratio == 1.0) return LoadPicture(name, QRect(QPoint(), clientSize));

  const QSize size(pixel_rules::ToDevice(clientSize.width(), {ratio}),
                   pixel_rules::ToDevice(clientSize.height(), {ratio}));
  const int percent = Rounded(ratio * 100);
  const scaled_artwork::SkinRender& render = skin_scaling::NearestRender(percent);
  const QImage drawn =
      DecodeSkinBitmap(
          ReadResource(
              QStringLiteral("%1_%2.bmp").arg(QLatin1String(name.data(), name.size())).arg(render.percent)))
          .convertToFormat(QImage::Format_RGB32);
  QImage shown(size, QImage::Format_RGB32);
  shown.fill(Qt::white);
  if (!drawn.isNull())
    skin_scaling::ScaleRender(
        {reinterpret_cast<const QRgb*>(drawn.constBits()), drawn.width(), drawn.height(),
         drawn.bytesPerLine() / 4},
        render, percent,
        {reinterpret_cast<QRgb*>(shown.bits()), size.width(), size.height(), shown.bytesPerLine() / 4});
  shown.setDevicePixelRatio(ratio);
  return shown;
}

QCursor LoadCursorForRatio(std::string_view name, qreal ratio) {
  if (ratio == 1.0) return LoadCursor(name);
  const int size = pixel_rules::ToDevice(kBaseCursorSize, {ratio});
  const std::optional<pixel_rules::ScaledCursor> scaled = pixel_rules::ScaledCursorOf(name, size);
  if (!scaled) return LoadCursor(name);
  // The file holds one image per cursor size.
  QImage image = LoadIconImage(std::string(name) + "_scaled", scaled->drawnSize);
  if (image.isNull()) return LoadCursor(name);
  if (scaled->drawnSize != size)
    image = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  // In device pixels: the X server shows cursor images as they are.
  return QCursor(QPixmap::fromImage(image), scaled->x, scaled->y);
}

}  // namespace qt_host
