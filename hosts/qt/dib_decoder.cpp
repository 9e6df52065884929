#include "hosts/qt/dib_decoder.h"

#include <cstdint>

namespace qt_host {
namespace {

// Bounds-checked little-endian reads over a byte array.
class Bytes {
 public:
  explicit Bytes(const QByteArray& data) : data_(data) {}
  bool has(qsizetype offset, qsizetype count) const {
    return offset >= 0 && count >= 0 && offset <= data_.size() && count <= data_.size() - offset;
  }
  std::uint32_t u8(qsizetype at) const { return static_cast<std::uint8_t>(data_[at]); }
  std::uint32_t u16(qsizetype at) const { return u8(at) | u8(at + 1) << 8; }
  std::uint32_t u32(qsizetype at) const { return u16(at) | u16(at + 2) << 16; }
  std::int32_t s32(qsizetype at) const { return static_cast<std::int32_t>(u32(at)); }
  const uchar* at(qsizetype offset) const {
    return reinterpret_cast<const uchar*>(data_.constData()) + offset;
  }

 private:
  const QByteArray& data_;
};

constexpr std::uint32_t kBiRgb = 0;

int Widen5(std::uint32_t channel) {
  return static_cast<int>(channel << 3 | channel >> 2);
}

// The skin's format, on the start-up path: one pass over rows already known to be inside the file.
QImage DecodeRgb555(const uchar* pixels, qsizetype stride, int width, int rows) {
  QImage image(width, rows, QImage::Format_RGB32);
  for (int y = 0; y < rows; ++y) {
    const uchar* in = pixels + stride * (rows - 1 - y);  // bottom-up
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x, in += 2) {
      const std::uint32_t p = in[0] | std::uint32_t{in[1]} << 8;
      out[x] = qRgb(Widen5(p >> 10 & 31), Widen5(p >> 5 & 31), Widen5(p & 31));
    }
  }
  return image;
}

qsizetype RowStride(int width, int bitsPerPixel) {
  return ((qsizetype{width} * bitsPerPixel + 31) / 32) * 4;
}

// The colour pixels of a device-independent bitmap whose info header starts at `header`; `rows` is the
// number of colour rows (an icon's header counts the mask rows too). Alpha is opaque unless 32-bit.
QImage DecodeDib(const Bytes& bytes, qsizetype header, qsizetype pixels, int rows) {
  const int width = bytes.s32(header + 4);
  const int bitsPerPixel = static_cast<int>(bytes.u16(header + 14));
  if (width <= 0 || rows <= 0 || width > 4096 || rows > 4096 || bytes.u32(header + 16) != kBiRgb) return {};
  const qsizetype stride = RowStride(width, bitsPerPixel);
  if (!bytes.has(pixels, stride * rows)) return {};

  const qsizetype palette = header + bytes.u32(header);
  const auto paletteColour = [&](std::uint32_t index) -> QRgb {
    const qsizetype at = palette + qsizetype{index} * 4;
    if (!bytes.has(at, 4)) return qRgb(0, 0, 0);
    return qRgb(static_cast<int>(bytes.u8(at + 2)), static_cast<int>(bytes.u8(at + 1)),
                static_cast<int>(bytes.u8(at)));
  };

  if (bitsPerPixel == 16) return DecodeRgb555(bytes.at(pixels), stride, width, rows);

  QImage image(width, rows, QImage::Format_ARGB32);
  for (int y = 0; y < rows; ++y) {
    const qsizetype row = pixels + stride * (rows - 1 - y);  // bottom-up
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (qsizetype x = 0; x < width; ++x) {
      switch (bitsPerPixel) {
        case 4:
          out[x] = paletteColour(bytes.u8(row + x / 2) >> (x % 2 ? 0 : 4) & 0xF);
          break;
        case 8:
          out[x] = paletteColour(bytes.u8(row + x));
          break;
        case 24:
          out[x] = qRgb(static_cast<int>(bytes.u8(row + x * 3 + 2)),
                        static_cast<int>(bytes.u8(row + x * 3 + 1)), static_cast<int>(bytes.u8(row + x * 3)));
          break;
        case 32:
          out[x] = bytes.u32(row + x * 4);
          break;
        default:
          return {};
      }
    }
  }
  return image;
}

}  // namespace

QImage DecodeBitmapFile(const QByteArray& file) {
  const Bytes bytes(file);
  constexpr qsizetype kInfoHeader = 14;
  if (!bytes.has(0, kInfoHeader + 40) || file[0] != 'B' || file[1] != 'M') return {};
  const int height = bytes.s32(kInfoHeader + 8);
  if (height <= 0) return {};  // top-down bitmaps are not used by the artwork
  return DecodeDib(bytes, kInfoHeader, bytes.u32(10), height)
      .convertToFormat(QImage::Format_RGB32);  // a no-op for 16 bits
}

QImage DecodeIconImage(const QByteArray& file, int size) {
  const Bytes bytes(file);
  if (!bytes.has(0, 6) || bytes.u16(2) != 1) return {};
  QImage best;
  int bestDepth = 0;
  for (std::uint32_t i = 0, count = bytes.u16(4); i < count; ++i) {
    const qsizetype entry = 6 + qsizetype{i} * 16;
    if (!bytes.has(entry, 16)) return {};
    const qsizetype header = bytes.u32(entry + 12);
    if (!bytes.has(header, 40)) return {};
    const int width = bytes.s32(header + 4);
    const int depth = static_cast<int>(bytes.u16(header + 14));
    if (width != size || depth <= bestDepth) continue;
    const int rows = bytes.s32(header + 8) / 2;  // colour rows, then the mask's
    const qsizetype colours = depth <= 8 ? (qsizetype{1} << depth) * 4 : 0;
    const qsizetype pixels = header + bytes.u32(header) + colours;
    QImage image = DecodeDib(bytes, header, pixels, rows);
    if (image.isNull()) continue;
    const qsizetype mask = pixels + RowStride(width, depth) * rows;
    const qsizetype maskStride = RowStride(width, 1);
    if (!bytes.has(mask, maskStride * rows)) continue;
    for (int y = 0; y < rows; ++y) {
      auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
      const qsizetype row = mask + maskStride * (rows - 1 - y);
      for (int x = 0; x < width; ++x) {
        const bool transparent = bytes.u8(row + x / 8) >> (7 - x % 8) & 1;
        if (transparent)
          out[x] = 0;
        else if (depth < 32)
          out[x] |= 0xFF000000u;
      }
    }
    best = image;
    bestDepth = depth;
  }
  return best;
}

}  // namespace qt_host
