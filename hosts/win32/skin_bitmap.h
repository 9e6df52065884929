#pragma once

#include <windows.h>

#include "forms/geometry.h"
#include "hosts/win32/scaled_skin.h"

namespace win32_host {

// The form's background picture, loaded from a BITMAP resource as a bitmap of the screen's format and kept
// selected into a memory DC, ready to be copied unscaled.
class SkinBitmap {
 public:
  SkinBitmap() = default;
  SkinBitmap(const SkinBitmap&) = delete;
  SkinBitmap& operator=(const SkinBitmap&) = delete;
  ~SkinBitmap();

  // False if the executable has no such bitmap.
  bool load(HINSTANCE instance, int id);
  // The picture for a scaled display instead, as a 32-bit top-down DIB section. False if it is empty.
  bool load(const Picture32& picture);
  HDC dc() const { return dc_; }
  forms::Size size() const { return size_; }

 private:
  void release();
  bool select(HBITMAP bitmap);

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ replaced_ = nullptr;  // the memory DC's own bitmap, put back before the DC goes
  forms::Size size_;
};

}  // namespace win32_host
