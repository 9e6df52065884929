#pragma once

#include <windows.h>

#include "display_scale.h"
#include "forms/geometry.h"

namespace win32_host {

// Where the form's pixels are on the screen, in the screen pixels of GetWindowRect, and back: the one place
// the host maps them for assistive technology.
inline RECT ScreenBox(HWND window, const DisplayScale& scale, const forms::Rect& box) {
  const forms::Rect device = scale.toDevice(box);
  POINT origin{device.left, device.top};
  ClientToScreen(window, &origin);
  return {origin.x, origin.y, origin.x + device.width, origin.y + device.height};
}

inline forms::Point FormPoint(HWND window, const DisplayScale& scale, forms::Point screen) {
  POINT point{screen.x, screen.y};
  ScreenToClient(window, &point);
  return scale.toSkin(forms::Point{point.x, point.y});
}

}  // namespace win32_host
