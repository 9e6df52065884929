#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "resources/skin_scaling.h"

// The pixel rules every host follows, so that each shows the same pixels: how the skin's 5-5-5 bitmaps
// widen to 32 bits, where a form pixel lies on a scaled display, and where a scaled cursor points.
namespace pixel_rules {

// Rows of 16-bit 5-5-5 pixels as a bitmap lays them out: `top` is the first byte of the top row, `step` the
// bytes from one row to the row below it (negative for a bitmap stored bottom-up).
struct Rgb555Rows {
  const unsigned char* top = nullptr;
  std::ptrdiff_t step = 0;
  int width = 0;
  int height = 0;
};

// Bytes a bitmap stores for a row of `width` 16-bit pixels: padded to four.
std::size_t Rgb555Stride(int width);

// The rows of `width` x |height| pixels starting at `pixels`, as a bitmap header gives them: bottom-up for a
// positive height, top-down for a negative one.
Rgb555Rows BitmapRows(const unsigned char* pixels, int width, int height);

// The rows of a .bmp file of `size` bytes holding uncompressed 16-bit 5-5-5 pixels in bottom-up rows, as the
// artwork program writes the skins. No rows (a width of 0) for any other file or one cut short.
Rgb555Rows Rgb555FileRows(const unsigned char* file, std::size_t size);

// A 5-5-5 pixel as 0x00RRGGBB, each 5-bit channel widened with its top bits repeated below it: 0 stays 0 and
// 31 becomes 255, so that pure white stays the colour key (a plain shift makes it 248).
constexpr std::uint32_t Widen555(std::uint32_t pixel) {
  const auto widen = [](std::uint32_t channel) { return channel << 3 | channel >> 2; };
  return widen(pixel >> 10 & 31) << 16 | widen(pixel >> 5 & 31) << 8 | widen(pixel & 31);
}

// The pixels of `rows` from column `left` and row `top`, widened into all of `out`, each with `topByte` in
// its top eight bits (0xFF000000 for an opaque picture, 0 for a device-independent bitmap). `out` must lie
// within `rows` from there.
void WidenRows(Rgb555Rows rows, int left, int top, skin_scaling::Pixels<std::uint32_t> out,
               std::uint32_t topByte);

// A display's scale: `devicePixels` device pixels for every `formPixels` pixels of the form (a dpi for 96, or
// a device pixel ratio for 1).
struct Scale {
  double devicePixels = 1;
  double formPixels = 1;
};

// Where the form's coordinate `form` lies on the display: round(form * scale), halves up. A form box
// [left, right) covers the device pixels [ToDevice(left), ToDevice(right)). Exact for a dpi over 96 too: the
// product of the whole numbers is whole before the one division.
int ToDevice(int form, Scale scale);

// The form pixel whose span holds device pixel `device`: the last x with ToDevice(x) <= device. Below zero
// too (a captured pointer can lie left of the window).
int ToForm(int device, Scale scale);

// A hot spot's cursor shown `size` pixels wide: the drawn image to show (scaled to `size` where it is not
// that size) and the pixel it points with in the shown image.
struct ScaledCursor {
  int drawnSize;
  int x;
  int y;
};

// The cursor `name` at `size` pixels: its image drawn nearest that size (of two as near, the smaller), its
// hot spot scaled to `size` and rounded to the nearest pixel. None for a name without scaled images.
std::optional<ScaledCursor> ScaledCursorOf(std::string_view name, int size);

}  // namespace pixel_rules
