#include "skin_bitmap.h"

#include <cstdint>

namespace qt_host {
namespace {

constexpr qsizetype kFileHeader = 14;
constexpr qsizetype kInfoHeader = 40;
constexpr std::uint32_t kUncompressed = 0;
constexpr int kMaxSide = 1 << 14;

std::uint32_t Read(const QByteArray& file, qsizetype at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(file[at + i]);
  return value;
}

// Widens a 5-bit channel so that 31 becomes 255, as Qt's own 5-5-5 conversion does.
constexpr std::uint32_t Widen(std::uint32_t channel) {
  return channel << 3 | channel >> 2;
}

}  // namespace

QImage DecodeSkinBitmap(const QByteArray& file) {
  return DecodeSkinBitmap(file, QRect(0, 0, kMaxSide, kMaxSide));
}

QImage DecodeSkinBitmap(const QByteArray& file, const QRect& area) {
  if (file.size() < kFileHeader + kInfoHeader || !file.startsWith("BM")) return {};
  const auto pixels = static_cast<qsizetype>(Read(file, 10, 4));
  const auto width = static_cast<std::int32_t>(Read(file, kFileHeader + 4, 4));
  const auto height = static_cast<std::int32_t>(Read(file, kFileHeader + 8, 4));  // negative: top-down
  if (Read(file, kFileHeader, 4) < kInfoHeader || Read(file, kFileHeader + 14, 2) != 16 ||
      Read(file, kFileHeader + 16, 4) != kUncompressed || width <= 0 || width > kMaxSide || height <= 0 ||
      height > kMaxSide)
    return {};
  const qsizetype stride = (qsizetype{width} * 2 + 3) / 4 * 4;
  if (pixels < kFileHeader + kInfoHeader || pixels > file.size() || stride * height > file.size() - pixels)
    return {};

  const QRect shown = area & QRect(0, 0, width, height);
  if (shown.isEmpty()) return {};
  // Straight into the image the window is given: no copy in the file's format, no whole picture.
  QImage image(shown.size(), QImage::Format_RGB32);
  const auto* file16 = reinterpret_cast<const uchar*>(file.constData()) + pixels;
  for (int y = 0; y < shown.height(); ++y) {
    const uchar* from =
        file16 + (height - 1 - (shown.top() + y)) * stride + 2 * shown.left();  // rows bottom-up
    auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < shown.width(); ++x) {
      const std::uint32_t pixel = from[2 * x] | std::uint32_t{from[2 * x + 1]} << 8;
      to[x] = 0xFF000000u | Widen(pixel >> 10 & 31) << 16 | Widen(pixel >> 5 & 31) << 8 | Widen(pixel & 31);
    }
  }
  return image;
}

}  // namespace qt_host
