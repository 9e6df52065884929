// The user32 window functions the form calls, built on the Qt window that shows it.

#include "user32/user32.h"

#include <QColor>

#include "form_window.h"

namespace {

qt_host::FormWindow* WindowOf(HWND handle) {
  return qt_host::FormWindow::fromHandle(handle);
}

QRgb FromColorRef(COLORREF colour) {  // 0x00BBGGRR
  return qRgb(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
              static_cast<int>((colour >> 16) & 0xFF));
}

}  // namespace

LONG GetWindowLongA(HWND handle, int index) {
  qt_host::FormWindow* window = WindowOf(handle);
  return window && index == GWL_EXSTYLE ? window->extendedStyle() : 0;
}

LONG SetWindowLongA(HWND handle, int index, LONG value) {
  qt_host::FormWindow* window = WindowOf(handle);
  if (!window || index != GWL_EXSTYLE) return 0;
  const LONG previous = window->extendedStyle();
  window->setExtendedStyle(value);
  return previous;
}

// The form keys out a colour only: it asks for no opacity.
BOOL SetLayeredWindowAttributes(HWND handle, COLORREF key, BYTE, unsigned long flags) {
  qt_host::FormWindow* window = WindowOf(handle);
  if (!window || !(window->extendedStyle() & WS_EX_LAYERED)) return 0;
  if (flags & LWA_COLORKEY) window->setColourKey(FromColorRef(key));
  return 1;
}

BOOL ReleaseCapture() {
  for (qt_host::FormWindow* window : qt_host::FormWindow::liveWindows()) window->releasePointerGrab();
  return 1;
}

LRESULT SendMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM) {
  qt_host::FormWindow* window = WindowOf(handle);
  if (window && message == WM_NCLBUTTONDOWN && wParam == HTCAPTION) window->startMove();
  return 0;
}
