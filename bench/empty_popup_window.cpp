// The floors for the Win32 host: one WS_POPUP window of the stopwatch's size, centred on the work area. Its
// title names its mode: "empty" or "counting".
//
//   empty_popup_window.exe        paints nothing but a fill: the floor for start-up and memory
//   empty_popup_window.exe tick   also counts on a 20 ms high-resolution waitable timer and repaints a
//                                 17 × 17 box with the count each tick: what a counting window costs
//   empty_popup_window.exe keyed  counts the same in a layered window whose white pixels a colour key takes
//                                 out, showing the stopwatch's skin, so that its shape is the stopwatch's:
//                                 Wine sends a colour-keyed window's shape again with every paint, at a cost
//                                 that grows with the shape's rectangles. The count is drawn in the system's
//                                 button-text colour in Tahoma 9, as the stopwatch draws its tick display,
//                                 over the skin's piece of its box: the same work as the stopwatch's, done
//                                 bare. No drawn pixel is white, so the count never cuts holes in the window

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "forms/geometry.h"

namespace {

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

constexpr RECT kBox{272, 216, 272 + 17, 216 + 17};
int count = -1;  // -1: not counting
bool keyed = false;
HFONT keyedFont = nullptr;
HDC skin = nullptr;  // keyed: the skin's pixels, 0x00RRGGBB, white exactly 0xFFFFFF

// The skin file (16-bit 5-5-5, rows from the bottom) as 32-bit pixels in a memory DC, each 5-bit channel
// widened with its top bits repeated below, so that white stays exactly white for the colour key.
HDC LoadSkin(HINSTANCE instance) {
  HRSRC found = FindResourceW(instance, L"SKINFILE", MAKEINTRESOURCEW(10));  // RT_RCDATA
  const auto* file = found ? static_cast<const BYTE*>(LockResource(LoadResource(instance, found))) : nullptr;
  if (!file) return nullptr;
  const auto* header = reinterpret_cast<const BITMAPFILEHEADER*>(file);
  const auto* info = reinterpret_cast<const BITMAPINFOHEADER*>(file + sizeof(BITMAPFILEHEADER));
  if (info->biBitCount != 16 || info->biCompression != BI_RGB || info->biHeight <= 0) return nullptr;
  const int width = info->biWidth, height = info->biHeight;
  BITMAPINFO format{};
  format.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  auto* out = static_cast<std::uint32_t*>(bits);
  const std::size_t stride = (static_cast<std::size_t>(width) * 2 + 3) / 4 * 4;
  const auto widen = [](std::uint32_t channel) { return channel << 3 | channel >> 2; };
  for (int y = 0; y < height; ++y) {
    const BYTE* in = file + header->bfOffBits + stride * static_cast<std::size_t>(height - 1 - y);
    for (int x = 0; x < width; ++x, in += 2) {
      const std::uint32_t p = in[0] | std::uint32_t{in[1]} << 8;
      *out++ = widen(p >> 10 & 31) << 16 | widen(p >> 5 & 31) << 8 | widen(p & 31);
    }
  }
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, bitmap);
  return dc;
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      if (keyed) {
        const RECT& area = paint.rcPaint;
        BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, skin, area.left,
               area.top, SRCCOPY);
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
    skin = LoadSkin(instance);
    if (!skin) return 1;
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
