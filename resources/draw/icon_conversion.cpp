#include "icon_conversion.h"

#include "palette_quantizer.h"

#include <QBuffer>
#include <QImage>

namespace artwork {
namespace {

IconImage emptyIcon(const QImage& image, int bitsPerPixel) {
  IconImage icon;
  icon.size = image.width();
  icon.bitsPerPixel = bitsPerPixel;
  const auto count = static_cast<std::size_t>(icon.size * icon.size);
  icon.pixels.assign(count, 0);
  icon.transparent.assign(count, true);
  return icon;
}

}  // namespace

IconImage toPalettedIcon(const QImage& image, const std::vector<QRgb>& palette, int bitsPerPixel) {
  const QImage source = image.convertToFormat(QImage::Format_ARGB32);
  IconImage icon = emptyIcon(source, bitsPerPixel);
  icon.palette = palette;
  for (int y = 0; y < icon.size; ++y) {
    for (int x = 0; x < icon.size; ++x) {
      const QRgb pixel = source.pixel(x, y);
      if (qAlpha(pixel) < kIconOpaqueAlpha) continue;
      const auto at = static_cast<std::size_t>(y * icon.size + x);
      icon.pixels[at] = static_cast<std::uint32_t>(nearestPaletteIndex(palette, pixel));
      icon.transparent[at] = false;
    }
  }
  return icon;
}

IconImage toTrueColourIcon(const QImage& image) {
  const QImage source = image.convertToFormat(QImage::Format_ARGB32);
  IconImage icon = emptyIcon(source, 32);
  for (int y = 0; y < icon.size; ++y) {
    for (int x = 0; x < icon.size; ++x) {
      const QRgb pixel = source.pixel(x, y);
      const auto at = static_cast<std::size_t>(y * icon.size + x);
      // Fully transparent pixels are stored as zero, whatever colour
      // the unpremultiplying left in them.
      icon.pixels[at] = qAlpha(pixel) == 0 ? 0u : pixel;
      icon.transparent[at] = qAlpha(pixel) < kIconOpaqueAlpha;
    }
  }
  return icon;
}

IconImage toPngIcon(const QImage& image) {
  IconImage icon = toTrueColourIcon(image);
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
  icon.png.assign(encoded.begin(), encoded.end());
  return icon;
}

}  // namespace artwork
