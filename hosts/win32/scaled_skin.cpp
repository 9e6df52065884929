#include "scaled_skin.h"

#include "resources/pixel_rules.h"
#include "resources/skin_scaling.h"

namespace win32_host {
namespace {

constexpr std::uint32_t kWhite = 0x00FFFFFF;

// A 16-bit 5-5-5 bottom-up bitmap file, as the drawing program writes the renders.
Picture32 Decode555(const unsigned char* file, std::size_t size) {
  const pixel_rules::Rgb555Rows rows = pixel_rules::Rgb555FileRows(file, size);
  if (rows.width == 0) return {};
  Picture32 picture{rows.width, rows.height,
                    std::vector<std::uint32_t>(static_cast<std::size_t>(rows.width) * rows.height)};
  pixel_rules::WidenRows(rows, 0, 0, {picture.pixels.data(), rows.width, rows.height, rows.width}, 0);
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
