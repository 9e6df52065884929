#pragma once

#include "file_bytes.h"

#include <cstdint>
#include <vector>

namespace resources_test {

struct Rgb5 {
  int red;
  int green;
  int blue;

  bool isWhite() const { return red == 31 && green == 31 && blue == 31; }
  bool operator==(const Rgb5& other) const {
    return red == other.red && green == other.green && blue == other.blue;
  }
};

// The header fields of a BMP with a BITMAPINFOHEADER, and its pixels when
// they are 16-bit 5-5-5.
struct BmpFile {
  std::size_t fileLength = 0;
  std::uint16_t signature = 0;
  std::uint32_t fileSizeField = 0;
  std::uint32_t pixelOffset = 0;
  std::uint32_t infoHeaderSize = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t planes = 0;
  std::uint16_t bitsPerPixel = 0;
  std::uint32_t compression = 0;
  std::uint32_t imageSize = 0;
  std::int32_t xPixelsPerMetre = 0;
  std::int32_t yPixelsPerMetre = 0;
  std::uint32_t coloursUsed = 0;

  // Raw 16-bit values, top row first (the file stores them bottom-up).
  std::vector<std::uint16_t> pixels;

  std::uint16_t raw(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  Rgb5 at(int x, int y) const {
    const std::uint16_t value = raw(x, y);
    return {(value >> 10) & 0x1F, (value >> 5) & 0x1F, value & 0x1F};
  }
};

BmpFile parseBmp(const Bytes& bytes);

}  // namespace resources_test
