#pragma once

#include <cstdint>
#include <vector>

namespace artwork {

// Pixels of a 16-bit 5-5-5 bitmap, top row first. The top bit is always 0.
struct Rgb555Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint16_t> pixels;

  std::uint16_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

constexpr int kMax5Bit = 31;

constexpr std::uint16_t packRgb555(int red, int green, int blue) {
  return static_cast<std::uint16_t>((red << 10) | (green << 5) | blue);
}

constexpr std::uint16_t kWhite555 = packRgb555(kMax5Bit, kMax5Bit, kMax5Bit);

constexpr int red5(std::uint16_t pixel) {
  return (pixel >> 10) & 0x1F;
}
constexpr int green5(std::uint16_t pixel) {
  return (pixel >> 5) & 0x1F;
}
constexpr int blue5(std::uint16_t pixel) {
  return pixel & 0x1F;
}

}  // namespace artwork
