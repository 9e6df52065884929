#pragma once

#include <windows.h>

#include "forms/geometry.h"

namespace win32_host {

// Where the window's client pixels are on the screen, and back: the one place the host maps them for
// assistive technology.
inline RECT ScreenBox(HWND window, const forms::Rect& box) {
  POINT origin{box.left, box.top};
  ClientToScreen(window, &origin);
  return {origin.x, origin.y, origin.x + box.width, origin.y + box.height};
}

inline forms::Point ClientPoint(HWND window, forms::Point screen) {
  POINT point{screen.x, screen.y};
  ScreenToClient(window, &point);
  return {point.x, point.y};
}

}  // namespace win32_host
