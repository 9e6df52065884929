#include "hosts/qt/artwork.h"

#include <QFile>
#include <QPixmap>

#include "hosts/qt/dib_decoder.h"
#include "resources/cursor_hot_spots.h"

namespace qt_host {
namespace {

QByteArray ReadResource(std::string_view name, const char* extension) {
  QFile file(QStringLiteral(":/") + QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())) +
             QLatin1String(extension));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

QImage LoadPicture(std::string_view name) {
  return DecodeBitmapFile(ReadResource(name, ".bmp"));
}

QIcon LoadIcon(std::string_view name) {
  const QByteArray file = ReadResource(name, ".ico");
  QIcon icon;
  for (int size : {16, 32, 48})
    if (QImage image = DecodeIconImage(file, size); !image.isNull())
      icon.addPixmap(QPixmap::fromImage(image));
  return icon;
}

QCursor LoadCursor(std::string_view name) {
  constexpr int kCursorSize = 32;  // the hot spots are given for this size
  const QPixmap image = QPixmap::fromImage(DecodeIconImage(ReadResource(name, ".ico"), kCursorSize));
  const auto spot = cursor_hot_spots::HotSpotOf(name);
  return QCursor(image, spot.x, spot.y);
}

}  // namespace qt_host
