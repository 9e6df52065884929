#pragma once

// The user32 window functions that make the form's white pixels transparent and start a system move.
// On Windows they are the system's own; elsewhere the native host provides them with the same effect.

#include <cstdint>

#if defined(_WIN32)
#define USER32_API extern "C" __declspec(dllimport)
#define USER32_CALL __stdcall
#else
#define USER32_API extern "C"
#define USER32_CALL
#endif

struct HWND__;
using HWND = HWND__*;
using LONG = long;
using BOOL = int;
using BYTE = unsigned char;
using UINT = unsigned int;
using COLORREF = unsigned long;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

inline constexpr int GWL_EXSTYLE = -20;
inline constexpr LONG WS_EX_LAYERED = 0x80000;
inline constexpr unsigned long LWA_COLORKEY = 1;
inline constexpr unsigned long LWA_ALPHA = 2;
inline constexpr UINT WM_NCLBUTTONDOWN = 0xA1;
inline constexpr WPARAM HTCAPTION = 2;

USER32_API LONG USER32_CALL GetWindowLongA(HWND window, int index);
USER32_API LONG USER32_CALL SetWindowLongA(HWND window, int index, LONG value);
USER32_API BOOL USER32_CALL SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha,
                                                       unsigned long flags);
USER32_API BOOL USER32_CALL ReleaseCapture();
USER32_API LRESULT USER32_CALL SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
