#pragma once

#include <windows.h>

#include <cstdint>

#include "forms/geometry.h"

namespace win32_host {

// The form's background picture, read from a BITMAP resource into a top-down 32-bit DIB section of its own
// and kept selected into a memory DC, ready to be copied unscaled. The 16-bit 5-5-5 pixels are widened here,
// not by the display driver, so that a channel at 31 is exactly 255 and pure white stays the colour key
// whatever the screen's format; other formats are converted by GDI.
class SkinBitmap {
 public:
  SkinBitmap() = default;
  SkinBitmap(const SkinBitmap&) = delete;
  SkinBitmap& operator=(const SkinBitmap&) = delete;
  ~SkinBitmap();

  // False if the executable has no such bitmap or it cannot be read.
  bool load(HINSTANCE instance, int id);
  HDC dc() const { return dc_; }
  forms::Size size() const { return size_; }

 private:
  bool create(forms::Size size);

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ replaced_ = nullptr;       // the memory DC's own bitmap, put back before the DC goes
  std::uint32_t* pixels_ = nullptr;  // 0x00RRGGBB, rows from the top
  forms::Size size_;
};

}  // namespace win32_host
