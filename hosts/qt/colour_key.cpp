#include "colour_key.h"

#include <QBitmap>

namespace qt_host {
namespace {

QRgb Opaque(QRgb colour) {
  return colour | 0xFF000000u;
}

}  // namespace

QRegion RegionWithoutColour(const QImage& image, QRgb key) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  const QImage mask = rgb.createMaskFromColor(Opaque(key), Qt::MaskInColor);
  return QRegion(QBitmap::fromImage(mask));
}

bool CoversColour(const QImage& image, const QRect& box, QRgb key) {
  const QRect area = box & image.rect();
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (Opaque(image.pixel(x, y)) == Opaque(key)) return true;
  return false;
}

}  // namespace qt_host
