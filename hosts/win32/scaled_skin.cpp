#include "scaled_skin.h"

#include "resources/skin_scaling.h"

namespace win32_host {
namespace {

constexpr std::uint32_t kWhite = 0x00FFFFFF;

std::uint32_t Read32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// A 5-bit channel widened so that 31 becomes 255 and 0 stays 0.
std::uint32_t Widen5(std::uint32_t channel) {
  return (channel << 3) | (channel >> 2);
}

std::uint32_t From555(std::uint32_t pixel) {
  return (Widen5((pixel >> 10) & 0x1F) << 16) | (Widen5((pixel >> 5) & 0x1F) << 8) | Widen5(pixel & 0x1F);
}

// A 16-bit 5-5-5 bottom-up bitmap file, as the drawing program writes the renders.
Picture32 Decode555(const unsigned char* file, std::size_t size) {
  constexpr std::size_t kHeaders = 54;
  if (size < kHeaders || file[0] != 'B' || file[1] != 'M') return {};
  const std::uint32_t offset = Read32(file + 10);
  const int width = static_cast<int>(Read32(file + 18));
  const int height = static_cast<int>(Read32(file + 22));
  const int bits = file[28] | (file[29] << 8);
  const std::size_t stride = (static_cast<std::size_t>(width) * 2 + 3) / 4 * 4;
  if (bits != 16 || width <= 0 || height <= 0 || offset + stride * static_cast<std::size_t>(height) > size)
    return {};
  Picture32 picture{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = file + offset + stride * static_cast<std::size_t>(height - 1 - y);
    for (int x = 0; x < width; ++x)
      picture.pixels[static_cast<std::size_t>(y) * width + x] = From555(row[2 * x] | (row[2 * x + 1] << 8));
  }
  return picture;
}

Picture32 LoadRender(HINSTANCE instance, int percent) {
  HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(percent), MAKEINTRESOURCEA(10));  // RT_RCDATA
  if (!found) return {};
  HGLOBAL loaded = LoadResource(instance, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {};
  return Decode555(static_cast<const unsigned char*>(bytes), SizeofResource(instance, found));
}

}  // namespace

Picture32 ScaledSkin(HINSTANCE instance, int percent, forms::Size size) {
  const scaled_artwork::SkinRender& render = skin_scaling::NearestRender(percent);
  const Picture32 drawn = LoadRender(instance, render.percent);
  if (drawn.pixels.empty()) return {};

  Picture32 shown{size.width, size.height,
                  std::vector<std::uint32_t>(static_cast<std::size_t>(size.width) * size.height, kWhite)};
  skin_scaling::ScaleRender({drawn.pixels.data(), drawn.width, drawn.height, drawn.width}, render, percent,
                            {shown.pixels.data(), shown.width, shown.height, shown.width});
  return shown;
}

}  // namespace win32_host
