#include "icon_bitmap.h"

#include <cstdint>

namespace qt_host {
namespace {

std::uint32_t Little(const QByteArray& file, qsizetype at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(file[at + i]);
  return value;
}

// Rows of a bitmap are padded to four bytes.
qsizetype Stride(int width, int bits) {
  return (static_cast<qsizetype>(width) * bits + 31) / 32 * 4;
}

constexpr qsizetype kDirectoryEntries = 6, kEntrySize = 16, kInfoHeaderSize = 40;

}  // namespace

QImage DecodeIconImage(const QByteArray& file, int width) {
  if (file.size() < kDirectoryEntries || Little(file, 2, 2) != 1) return {};
  const int count = static_cast<int>(Little(file, 4, 2));
  for (int i = 0; i < count; ++i) {
    const qsizetype entry = kDirectoryEntries + i * kEntrySize;
    if (file.size() < entry + kEntrySize) return {};
    if ((Little(file, entry, 1) == 0 ? 256 : static_cast<int>(Little(file, entry, 1))) != width) continue;
    const qsizetype header = Little(file, entry + 12, 4);
    if (header < 0 || file.size() < header + kInfoHeaderSize || Little(file, header, 4) != kInfoHeaderSize)
      return {};
    // The height counts the colour rows and the mask's, both bottom-up.
    const int height = static_cast<int>(Little(file, header + 8, 4)) / 2;
    const int bits = static_cast<int>(Little(file, header + 14, 2));
    if (static_cast<int>(Little(file, header + 4, 4)) != width || height <= 0 ||
        Little(file, header + 16, 4) != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24))
      return {};
    const qsizetype colours =
        bits <= 8 ? (Little(file, header + 32, 4) ? Little(file, header + 32, 4) : 1 << bits) : 0;
    const qsizetype palette = header + kInfoHeaderSize, pixels = palette + 4 * colours;
    const qsizetype mask = pixels + Stride(width, bits) * height;
    if (file.size() < mask + Stride(width, 1) * height) return {};
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
      const qsizetype row = pixels + Stride(width, bits) * (height - 1 - y);
      const qsizetype maskRow = mask + Stride(width, 1) * (height - 1 - y);
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < width; ++x) {
        qsizetype colour = 0;  // where the pixel's blue, green and red lie
        if (bits <= 8) {
          const qsizetype bit = static_cast<qsizetype>(x) * bits;
          const int index =
              static_cast<unsigned char>(file[row + bit / 8]) >> (8 - bits - bit % 8) & ((1 << bits) - 1);
          if (index >= colours) return {};
          colour = palette + 4 * index;
        } else {
          colour = row + static_cast<qsizetype>(x) * (bits / 8);
        }
        const bool masked = static_cast<unsigned char>(file[maskRow + x / 8]) >> (7 - x % 8) & 1;
        line[x] = masked ? 0 : Little(file, colour, 3) | 0xFF000000u;  // premultiplied: all or nothing
      }
    }
    return image;
  }
  return {};
}

}  // namespace qt_host
