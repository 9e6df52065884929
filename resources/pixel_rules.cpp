#include "resources/pixel_rules.h"

#include <cmath>
#include <cstdlib>

#include "resources/scaled_artwork.h"

namespace pixel_rules {
namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;
constexpr std::uint32_t kUncompressed = 0;
constexpr std::int32_t kMaxSide = 1 << 14;

// A little-endian value of `bytes` bytes.
std::uint32_t Read(const unsigned char* at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | at[i];
  return value;
}

}  // namespace

std::size_t Rgb555Stride(int width) {
  return (static_cast<std::size_t>(width) * 2 + 3) / 4 * 4;
}

Rgb555Rows BitmapRows(const unsigned char* pixels, int width, int height) {
  const auto stride = static_cast<std::ptrdiff_t>(Rgb555Stride(width));
  if (height < 0) return {pixels, stride, width, -height};
  return {pixels + (height - 1) * stride, -stride, width, height};
}

Rgb555Rows Rgb555FileRows(const unsigned char* file, std::size_t size) {
  if (size < kFileHeader + kInfoHeader || file[0] != 'B' || file[1] != 'M') return {};
  const std::size_t pixels = Read(file + 10, 4);
  const auto width = static_cast<std::int32_t>(Read(file + kFileHeader + 4, 4));
  const auto height = static_cast<std::int32_t>(Read(file + kFileHeader + 8, 4));  // negative: top-down
  if (Read(file + kFileHeader, 4) < kInfoHeader || Read(file + kFileHeader + 14, 2) != 16 ||
      Read(file + kFileHeader + 16, 4) != kUncompressed || width <= 0 || width > kMaxSide || height <= 0 ||
      height > kMaxSide)
    return {};
  if (pixels < kFileHeader + kInfoHeader || pixels > size ||
      Rgb555Stride(width) * static_cast<std::size_t>(height) > size - pixels)
    return {};
  return BitmapRows(file + pixels, width, height);
}

void WidenRows(Rgb555Rows rows, int left, int top, skin_scaling::Pixels<std::uint32_t> out,
               std::uint32_t topByte) {
  for (int y = 0; y < out.height; ++y) {
    const unsigned char* in = rows.top + (top + y) * rows.step + 2 * left;
    std::uint32_t* to = out.data + y * out.stride;
    for (int x = 0; x < out.width; ++x, in += 2) to[x] = topByte | Widen555(Read(in, 2));
  }
}

int ToDevice(int form, Scale scale) {
  const double scaled = form * scale.devicePixels / scale.formPixels;
  const double down = std::floor(scaled);
  return static_cast<int>(down) + (scaled - down >= 0.5 ? 1 : 0);  // the difference is exact
}

int ToForm(int device, Scale scale) {
  // The last x with x * s < device + 1/2.
  return static_cast<int>(std::ceil((device + 0.5) * scale.formPixels / scale.devicePixels)) - 1;
}

std::optional<ScaledCursor> ScaledCursorOf(std::string_view name, int size) {
  const scaled_artwork::CursorHotSpot* nearest = nullptr;
  for (const auto& spot : scaled_artwork::kCursorHotSpots)
    if (spot.name == name && (!nearest || std::abs(spot.size - size) < std::abs(nearest->size - size)))
      nearest = &spot;
  if (!nearest) return std::nullopt;
  // x * size / drawn, to the nearest whole pixel, a half up.
  const auto scaled = [&](int at) { return (2 * at * size + nearest->size) / (2 * nearest->size); };
  return ScaledCursor{nearest->size, scaled(nearest->x), scaled(nearest->y)};
}

}  // namespace pixel_rules
