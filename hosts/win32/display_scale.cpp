#include "display_scale.h"

#include "resources/pixel_rules.h"

namespace win32_host {
namespace {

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
  return pixel_rules::ToDevice(skin, {static_cast<double>(dpi), kBaseDpi});
}

int DisplayScale::toSkin(int device) const {
  return pixel_rules::ToForm(device, {static_cast<double>(dpi), kBaseDpi});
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
