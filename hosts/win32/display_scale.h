#pragma once

#include <windows.h>

#include "forms/geometry.h"

namespace win32_host {

// The conversion between the form's own pixels (the skin's) and the pixels of a display at `dpi`. A skin
// coordinate x lies at round(x * dpi / 96) on the display, so a skin box [left, right) covers the device
// pixels [toDevice(left), toDevice(right)) and a device pixel belongs to the skin pixel whose span holds it.
struct DisplayScale {
  static constexpr int kBaseDpi = 96;
  int dpi = kBaseDpi;

  bool unscaled() const { return dpi == kBaseDpi; }
  int toDevice(int skin) const;
  int toSkin(int device) const;
  forms::Rect toDevice(const forms::Rect& skin) const;
  forms::Size toDevice(forms::Size skin) const;
  forms::Point toSkin(forms::Point device) const;
  // The skin area whose device pixels cover `device`.
  forms::Rect toSkin(const RECT& device) const;
};

// The dpi the window is shown at: its monitor's where the system scales per monitor, the system's otherwise.
int WindowDpi(HWND window);
// The dpi of the system's own metrics and stock objects.
int SystemDpi();
// The system's cursor size at `dpi`.
int CursorSizeForDpi(int dpi);
// SM_CXSMICON-like metrics at `dpi`, for systems that give them per dpi.
int SystemMetricForDpi(int metric, int dpi);

}  // namespace win32_host
