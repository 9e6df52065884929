// A user32 that records each call, so the form's system calls can be checked without a window system.

#include "tests/unit/recording_user32.h"

#include <cstdio>

#include "user32/user32.h"

namespace {

constexpr LONG kStyleBeforeLayering = 0x00000100;  // an unrelated bit that must survive

std::string Hex(unsigned long value) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lX", value);
  return text;
}

}  // namespace

std::vector<std::string>& User32Calls() {
  static std::vector<std::string> calls;
  return calls;
}

LONG GetWindowLongA(HWND, int index) {
  User32Calls().push_back("GetWindowLongA(" + std::to_string(index) + ")");
  return kStyleBeforeLayering;
}

LONG SetWindowLongA(HWND, int index, LONG value) {
  User32Calls().push_back("SetWindowLongA(" + std::to_string(index) + ", " +
                          Hex(static_cast<unsigned long>(value)) + ")");
  return 0;
}

BOOL SetLayeredWindowAttributes(HWND, COLORREF key, BYTE alpha, unsigned long flags) {
  User32Calls().push_back("SetLayeredWindowAttributes(" + Hex(key) + ", " + std::to_string(alpha) + ", " +
                          std::to_string(flags) + ")");
  return 1;
}

BOOL ReleaseCapture() {
  User32Calls().push_back("ReleaseCapture()");
  return 1;
}

LRESULT SendMessageA(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  User32Calls().push_back("SendMessageA(" + Hex(message) + ", " + std::to_string(wParam) + ", " +
                          std::to_string(lParam) + ")");
  return 0;
}
