// The floors for the Win32 host: one WS_POPUP window of the stopwatch's size, centred on the work area. Its
// title names its mode: "empty" or "counting".
//
//   empty_popup_window.exe        paints nothing but a fill: the floor for start-up and memory
//   empty_popup_window.exe tick   also counts on a 20 ms high-resolution waitable timer and repaints a
//                                 17 × 17 box with the count each tick: what a counting window costs
//   empty_popup_window.exe keyed  counts the same in a layered window whose white pixels a colour key takes
//                                 out, around a dark body with a light display, the count drawn in the
//                                 system's button-text colour in Tahoma 9 as the stopwatch draws its tick
//                                 display: the same work as the stopwatch's, done bare. No drawn pixel is
//                                 white, so the count never cuts holes in the window and its shape stays the
//                                 same from tick to tick, as the stopwatch's does

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "forms/geometry.h"

namespace {

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

constexpr RECT kBox{272, 216, 272 + 17, 216 + 17};
constexpr RECT kBody{148, 113, 339, 335};     // where the stopwatch's drawing is; white all around it
constexpr RECT kDisplay{176, 200, 308, 240};  // where its displays are, the tick display's box in it
int count = -1;                               // -1: not counting
bool keyed = false;
HFONT keyedFont = nullptr;

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      if (keyed) {
        FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        RECT part;
        if (IntersectRect(&part, &kBody, &paint.rcPaint))
          FillRect(dc, &part, static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH)));
        if (IntersectRect(&part, &kDisplay, &paint.rcPaint))
          FillRect(dc, &part, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
      } else {
        FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH)));
      }
      if (count >= 0) {
        char text[4];
        const int length = std::snprintf(text, sizeof text, "%d", count);
        SelectObject(dc, keyed ? keyedFont : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        // Keyed, white text would be cut out of the window: the system's button text is black.
        SetTextColor(dc, keyed ? GetSysColor(COLOR_BTNTEXT) : RGB(255, 255, 255));
        TextOutA(dc, kBox.left, kBox.top, text, length);
      }
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
  keyed = std::strstr(commandLine, "keyed") != nullptr;
  const bool counting = keyed || std::strstr(commandLine, "tick") != nullptr;
  WNDCLASSW windowClass{};
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.lpszClassName = L"EmptyPopupWindow";
  if (!RegisterClassW(&windowClass)) return 1;

  constexpr int kWidth = 408, kHeight = 348;
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const wchar_t* title = keyed ? L"keyed counting" : counting ? L"counting" : L"empty";
  const forms::Rect placed = forms::CentredIn(
      {work.left, work.top, work.right - work.left, work.bottom - work.top}, {kWidth, kHeight});
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, title, WS_POPUP, placed.left, placed.top,
                                kWidth, kHeight, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  if (keyed) {  // as the stopwatch's load hook does it, after the window is made and before it is first shown
    HDC screen = GetDC(nullptr);
    keyedFont = CreateFontW(-MulDiv(9, GetDeviceCaps(screen, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE,
                            FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
    ReleaseDC(nullptr, screen);
    SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredWindowAttributes(window, RGB(255, 255, 255), 0, LWA_COLORKEY);
  }
  ShowWindow(window, show);
  UpdateWindow(window);

  HANDLE timer = nullptr;
  if (counting) {
    count = 0;
    timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    if (!timer) timer = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    LARGE_INTEGER due;
    due.QuadPart = -200'000;  // 20 ms from now, in 100 ns units
    if (!timer || !SetWaitableTimer(timer, &due, 20, nullptr, nullptr, FALSE)) return 1;
  }

  for (;;) {
    const DWORD woken = MsgWaitForMultipleObjects(timer ? 1 : 0, &timer, FALSE, INFINITE, QS_ALLINPUT);
    if (timer && woken == WAIT_OBJECT_0) {
      count = (count + 1) % 61;
      InvalidateRect(window, &kBox, FALSE);
    }
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return static_cast<int>(message.wParam);
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}
