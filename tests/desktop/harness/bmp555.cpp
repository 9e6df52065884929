#include "harness/bmp555.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace desktop {
namespace {

constexpr std::uint32_t kUncompressed = 0;  // BI_RGB: 16-bit pixels are then 5-5-5
constexpr std::uint32_t kBitFields = 3;     // BI_BITFIELDS: masks follow the header

std::uint32_t Little(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
  if (at + static_cast<std::size_t>(size) > bytes.size()) throw std::runtime_error("BMP file is truncated");
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

std::uint8_t Expand5(std::uint32_t c) {
  return static_cast<std::uint8_t>(c << 3 | c >> 2);
}

}  // namespace

Image DecodeBmp555(const std::vector<std::uint8_t>& file) {
  if (Little(file, 0, 2) != 0x4D42) throw std::runtime_error("not a BMP file");
  const std::uint32_t pixels_at = Little(file, 10, 4);
  const auto width = static_cast<std::int32_t>(Little(file, 18, 4));
  const auto height = static_cast<std::int32_t>(Little(file, 22, 4));
  const std::uint32_t bits = Little(file, 28, 2);
  const std::uint32_t compression = Little(file, 30, 4);
  if (bits != 16) throw std::runtime_error("BMP is not 16 bits per pixel");
  if (compression == kBitFields &&
      (Little(file, 54, 4) != 0x7C00 || Little(file, 58, 4) != 0x03E0 || Little(file, 62, 4) != 0x001F))
    throw std::runtime_error("BMP bit fields are not 5-5-5");
  if (compression != kUncompressed && compression != kBitFields)
    throw std::runtime_error("BMP is compressed");

  const bool bottom_up = height > 0;
  const int rows = std::abs(height);
  const std::size_t stride = (static_cast<std::size_t>(width) * 2 + 3) / 4 * 4;
  Image image({width, rows});
  for (int y = 0; y < rows; ++y) {
    const std::size_t row_at = pixels_at + stride * static_cast<std::size_t>(bottom_up ? rows - 1 - y : y);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = Little(file, row_at + static_cast<std::size_t>(x) * 2, 2);
      image.at({x, y}) = {Expand5(pixel >> 10 & 31), Expand5(pixel >> 5 & 31), Expand5(pixel & 31)};
    }
  }
  return image;
}

Image ReadBmp555(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return DecodeBmp555({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

}  // namespace desktop
