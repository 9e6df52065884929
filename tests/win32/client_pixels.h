#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

// A picture read back through GDI as 0x00RRGGBB values, row by row from the top.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> values;

  std::uint32_t at(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
};

// What the window's client area shows now.
Pixels ReadClientPixels(HWND window);
// The bitmap file carried as RCDATA resource `name`, decoded by GDI from the file's own headers.
Pixels DecodeBitmapFileResource(const char* name);
