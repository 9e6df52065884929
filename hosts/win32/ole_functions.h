#pragma once

#include <oleacc.h>
#include <windows.h>

namespace win32_host {

// The COM and Active Accessibility functions the host uses for screen readers, taken from the system's own
// DLLs when a screen reader first asks, so that a run without one never loads them.
struct OleFunctions {
  decltype(&CoInitializeEx) coInitializeEx;
  decltype(&CoUninitialize) coUninitialize;
  decltype(&CoDisconnectObject) coDisconnectObject;
  decltype(&LresultFromObject) lresultFromObject;
  decltype(&AccessibleObjectFromWindow) accessibleObjectFromWindow;
  decltype(&SysAllocStringLen) sysAllocStringLen;
};

// Loaded on the first call; null if the system lacks one of them.
const OleFunctions* Ole();

}  // namespace win32_host
