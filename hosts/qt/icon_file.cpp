/*
 * Walks the icon directory and decodes each entry by itself, so that a bad image costs just that
 * image. An image is a header, a palette for 4 and 8 bits, the pixel rows and a 1-bit mask, in
 * that order. DecodeImage() tests the extent of all these before its pixel loop, since Read()
 * checks no bounds.
 */
#include "icon_file.h"

#include <cstdint>

namespace qt_host {
namespace {

// Little-endian, from the last byte down: 34 12 gives 0x1234. The caller makes sure that the bytes
// exist.
std::uint32_t Read(const QByteArray& file, qsizetype at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(file[at + i]);
  return value;
}

// Rows fill whole groups of 4 bytes: 17 pixels of 4 bits are 68 bits, so (68 + 31) / 32 * 4 = 12
// bytes.
qsizetype RowBytes(int width, int bits) {
  return (static_cast<qsizetype>(width) * bits + 31) / 32 * 4;
}

// One image of the file, whose directory entry is at `entry`.
QImage DecodeImage(const QByteArray& file, qsizetype entry) {
  // The size comes from the directory entry, where one byte holds it and 0 stands for 256.
  const int width = Read(file, entry, 1) ? static_cast<int>(Read(file, entry, 1)) : 256;
  const int height = Read(file, entry + 1, 1) ? static_cast<int>(Read(file, entry + 1, 1)) : 256;
  const qsizetype at = Read(file, entry + 12, 4);
  constexpr qsizetype kInfoHeader = 40;
  if (at < 0 || at + kInfoHeader > file.size()) return {};
  const qsizetype headerSize = Read(file, at + 0, 4);
  const int bits = static_cast<int>(Read(file, at + 14, 2));
  const std::uint32_t compression = Read(file, at + 16, 4);
  if (compression != 0 || (bits != 4 && bits != 8 && bits != 24 && bits != 32)) return {};
  // A colour count of 0 means a full palette, 16 colours for 4 bits.
  const qsizetype colours = bits <= 8 ? (Read(file, at + 32, 4) ? Read(file, at + 32, 4) : 1u << bits) : 0;
  const qsizetype palette = at + headerSize, pixels = palette + 4 * colours;
  const qsizetype pixelRow = RowBytes(width, bits), maskRow = RowBytes(width, 1);
  const qsizetype mask = pixels + pixelRow * height;
  // The mask comes last, so its end within the file covers the palette and pixels too.
  if (colours > 256 || mask + maskRow * height > file.size()) return {};

  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    const qsizetype row = pixels + pixelRow * (height - 1 - y), maskBits = mask + maskRow * (height - 1 - y);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      QRgb colour;
      if (bits <= 8) {
        // With 4 bits the left pixel is in the upper half: byte A3 gives 10, then 3. An index past
        // the palette is drawn black.
        const std::uint32_t index =
            bits == 8 ? Read(file, row + x, 1) : Read(file, row + x / 2, 1) >> (x % 2 ? 0 : 4) & 0x0F;
        const qsizetype c = palette + 4 * index;
        colour = index < colours ? qRgb(Read(file, c + 2, 1), Read(file, c + 1, 1), Read(file, c, 1))
                                 : qRgb(0, 0, 0);
      } else {
        const qsizetype p = row + x * (bits / 8);
        colour = qRgba(Read(file, p + 2, 1), Read(file, p + 1, 1), Read(file, p, 1),
                       bits == 32 ? Read(file, p + 3, 1) : 255);
      }
      // A set mask bit shows what is behind; an image of 32 bits carries its own alpha instead.
      const bool masked = bits != 32 && (Read(file, maskBits + x / 8, 1) >> (7 - x % 8) & 1);
      out[x] = masked ? colour & 0x00FFFFFFu : colour;
    }
  }
  return image;
}

}  // namespace

std::vector<QImage> DecodeIconFile(const QByteArray& file) {
  std::vector<QImage> images;
  constexpr qsizetype kDirectory = 6, kEntry = 16;
  if (file.size() < kDirectory || Read(file, 0, 2) != 0 || Read(file, 2, 2) != 1) return images;
  const qsizetype count = Read(file, 4, 2);
  // Stops at the last whole entry, whatever the count says: 40 bytes hold two, ending at 22 and
  // 38.
  for (qsizetype i = 0; i < count && kDirectory + kEntry * (i + 1) <= file.size(); ++i)
    if (QImage image = DecodeImage(file, kDirectory + kEntry * i); !image.isNull())
      images.push_back(std::move(image));
  return images;
}

}  // namespace qt_host
