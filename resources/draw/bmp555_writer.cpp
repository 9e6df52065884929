#include "bmp555_writer.h"

namespace artwork {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPixelOffset = kFileHeaderSize + kInfoHeaderSize;
// Two zero bytes after the pixel rows round the file to a whole number of 32-bit words. They go at the end,
// not between the headers and the pixels: a bitmap resource keeps only the info header, and the system
// expects the pixels right after it.
constexpr std::uint32_t kTrailingPadding = 2;
constexpr std::uint16_t kBitsPerPixel = 16;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::int32_t kPixelsPerMetre = 2834;

std::uint32_t rowStride(int width) {
  const std::uint32_t rowBytes = static_cast<std::uint32_t>(width) * 2;
  return (rowBytes + 3) / 4 * 4;
}

}  // namespace

Bytes encodeBmp555(const Rgb555Image& image) {
  const std::uint32_t stride = rowStride(image.width);
  const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(image.height);
  const std::uint32_t pixelOffset = kPixelOffset;

  Bytes out;
  out.reserve(pixelOffset + imageSize);

  out.push_back('B');
  out.push_back('M');
  appendU32(out, pixelOffset + imageSize + kTrailingPadding);
  appendU16(out, 0);
  appendU16(out, 0);
  appendU32(out, pixelOffset);

  appendU32(out, kInfoHeaderSize);
  appendI32(out, image.width);
  appendI32(out, image.height);  // positive: rows stored bottom-up
  appendU16(out, 1);             // planes
  appendU16(out, kBitsPerPixel);
  appendU32(out, kBiRgb);
  appendU32(out, imageSize);
  appendI32(out, kPixelsPerMetre);
  appendI32(out, kPixelsPerMetre);
  appendU32(out, 0);  // colours used: none, there is no palette
  appendU32(out, 0);  // important colours: all

  for (int y = image.height - 1; y >= 0; --y) {
    const std::size_t rowStart = out.size();
    for (int x = 0; x < image.width; ++x) appendU16(out, static_cast<std::uint16_t>(image.at(x, y) & 0x7FFF));
    while (out.size() - rowStart < stride) out.push_back(0);
  }
  out.insert(out.end(), kTrailingPadding, 0);
  return out;
}

}  // namespace artwork
