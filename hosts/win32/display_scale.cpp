#include "display_scale.h"

namespace win32_host {
namespace {

// Rounds down, also below zero (a captured pointer can lie left of or above the window).
int FloorDiv(long long numerator, long long denominator) {
  long long quotient = numerator / denominator;
  if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) --quotient;
  return static_cast<int>(quotient);
}

// Functions of newer systems, looked up so that the program still starts where they are missing.
template <typename Function>
Function User32Function(const char* name) {
  HMODULE user32 = GetModuleHandleA("user32.dll");
  return user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name))) : nullptr;
}

}  // namespace

int SystemDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : DisplayScale::kBaseDpi;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : DisplayScale::kBaseDpi;
}

int DisplayScale::toDevice(int skin) const {
  return FloorDiv(2LL * skin * dpi + kBaseDpi, 2LL * kBaseDpi);  // round(skin * dpi / 96), halves up
}

int DisplayScale::toSkin(int device) const {
  // The largest x with round(x * dpi / 96) <= device, i.e. x < (device + 1/2) * 96 / dpi.
  return -FloorDiv(-(2LL * device + 1) * kBaseDpi, 2LL * dpi) - 1;
}

forms::Rect DisplayScale::toDevice(const forms::Rect& skin) const {
  const int left = toDevice(skin.left);
  const int top = toDevice(skin.top);
  return {left, top, toDevice(skin.right()) - left, toDevice(skin.bottom()) - top};
}

forms::Size DisplayScale::toDevice(forms::Size skin) const {
  return {toDevice(skin.width), toDevice(skin.height)};
}

forms::Point DisplayScale::toSkin(forms::Point device) const {
  return {toSkin(device.x), toSkin(device.y)};
}

forms::Rect DisplayScale::toSkin(const RECT& device) const {
  const int left = toSkin(device.left);
  const int top = toSkin(device.top);
  return {left, top, toSkin(device.right - 1) + 1 - left, toSkin(device.bottom - 1) + 1 - top};
}

int WindowDpi(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
  if (getDpiForWindow && window)
    if (const UINT dpi = getDpiForWindow(window)) return static_cast<int>(dpi);
  return SystemDpi();
}

int SystemMetricForDpi(int metric, int dpi) {
  using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);
  static const auto forDpi = User32Function<GetSystemMetricsForDpiFunction>("GetSystemMetricsForDpi");
  if (forDpi) return forDpi(metric, static_cast<UINT>(dpi));
  return MulDiv(GetSystemMetrics(metric), dpi, SystemDpi());
}

int CursorSizeForDpi(int dpi) {
  return SystemMetricForDpi(SM_CXCURSOR, dpi);
}

}  // namespace win32_host
