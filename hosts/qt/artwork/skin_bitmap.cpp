#include "skin_bitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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
  // The file's rows are bottom-up: the area's rows start at the file's row of the area's bottom. Qt's 5-5-5
  // format is this file's pixel layout; its conversion widens 31 to 255 exactly.
  const auto* bottomRow =
      reinterpret_cast<const uchar*>(file.constData()) + pixels + (height - 1 - shown.bottom()) * stride;
  // Qt converts an image of twice 65,536 pixels or more on threads of a pool that it then keeps for 30 s; in
  // strips of fewer pixels it converts on this thread.
  const int stripRows = std::max(1, (1 << 16) / shown.width());
  QImage image(shown.size(), QImage::Format_RGB32);
  for (int fromBottom = 0; fromBottom < shown.height(); fromBottom += stripRows) {
    const int rowCount = std::min(stripRows, shown.height() - fromBottom);
    const QImage rows(bottomRow + fromBottom * stride, width, rowCount, stride, QImage::Format_RGB555);
    const QImage strip =
        rows.copy(shown.left(), 0, shown.width(), rowCount).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rowCount; ++y)  // each row to its place from the top
      std::memcpy(image.scanLine(shown.height() - 1 - (fromBottom + y)), strip.constScanLine(y),
                  static_cast<std::size_t>(strip.bytesPerLine()));
  }
  return image;
}

}  // namespace qt_host
