#pragma once

#include <windows.h>

namespace win32_host {

// An off-screen copy of part of a window, drawn in the window's client coordinates and then copied to the
// screen in one go, so a repaint never shows half-drawn.
class BackBuffer {
 public:
  BackBuffer(HDC screen, const RECT& area);
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;
  ~BackBuffer();

  // Null if the buffer could not be made; draw straight on the screen then.
  HDC dc() const { return dc_; }
  void present() const;

 private:
  HDC screen_;
  RECT area_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ replaced_ = nullptr;
};

}  // namespace win32_host
