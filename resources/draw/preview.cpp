#include "preview.h"

#include <QPainter>

#include <algorithm>

namespace artwork {
namespace {

int to8Bit(int channel5) {
  return (channel5 << 3) | (channel5 >> 2);
}

}  // namespace

QImage skinPreview(const Rgb555Image& skin, int scale) {
  const QRgb desktop = qRgb(0x5a, 0x6e, 0x82);
  QImage image(skin.width, skin.height, QImage::Format_RGB32);
  for (int y = 0; y < skin.height; ++y) {
    for (int x = 0; x < skin.width; ++x) {
      const std::uint16_t pixel = skin.at(x, y);
      image.setPixel(x, y,
                     pixel == kWhite555
                         ? desktop
                         : qRgb(to8Bit(red5(pixel)), to8Bit(green5(pixel)), to8Bit(blue5(pixel))));
    }
  }
  return image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QImage decodedIconImage(const IconImage& icon) {
  QImage image(icon.size, icon.size, QImage::Format_ARGB32);
  for (int y = 0; y < icon.size; ++y) {
    for (int x = 0; x < icon.size; ++x) {
      const auto at = static_cast<std::size_t>(y * icon.size + x);
      QRgb colour = icon.bitsPerPixel == 32 ? icon.pixels[at] : icon.palette[icon.pixels[at]];
      if (icon.bitsPerPixel != 32) colour = icon.transparent[at] ? qRgba(0, 0, 0, 0) : (colour | 0xFF000000u);
      image.setPixel(x, y, colour);
    }
  }
  return image;
}

QImage iconSheetPreview(const std::vector<QImage>& images, int scale) {
  int width = 0;
  int height = 0;
  for (const QImage& image : images) {
    width += image.width() * scale + 8;
    height = std::max(height, image.height() * scale);
  }
  QImage sheet(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32);
  QPainter painter(&sheet);
  for (int y = 0; y < sheet.height(); y += 8)
    for (int x = 0; x < sheet.width(); x += 8)
      painter.fillRect(x, y, 8, 8, ((x + y) / 8) % 2 ? QColor(0xcc, 0xcc, 0xcc) : QColor(0x99, 0x99, 0x99));
  int left = 0;
  for (const QImage& image : images) {
    painter.drawImage(QRect(left, 0, image.width() * scale, image.height() * scale), image);
    left += image.width() * scale + 8;
  }
  painter.end();
  return sheet;
}

}  // namespace artwork
