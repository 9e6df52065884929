#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "forms/geometry.h"

namespace win32_host {

// A picture as 0x00RRGGBB values, top row first: the layout of a 32-bit top-down DIB.
struct Picture32 {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// The skin's client area as a display at `percent` % shows it, `size` device pixels: the render drawn for
// that scale where the executable carries one, else the nearest render scaled to it pixel by pixel, so that
// exactly the pure-white pixels of what is shown stay pure white. Empty if the executable carries no render.
Picture32 ScaledSkin(HINSTANCE instance, int percent, forms::Size size);

}  // namespace win32_host
