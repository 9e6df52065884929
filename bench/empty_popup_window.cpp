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
//                                 bare. No drawn pixel is white, so the count never cuts holes in the window.
//                                 Per-monitor aware, as the stopwatch's manifest makes it: at 144 and 192 dpi
//                                 the window, the box and the font are scaled and the skin is the one drawn
//                                 for 150 and 200 %, over white where its render is cropped

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "forms/geometry.h"
#include "resources/scaled_artwork.h"

namespace {

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

constexpr int kWidth = 408, kHeight = 348;
RECT box{272, 216, 272 + 17, 216 + 17};
int count = -1;  // -1: not counting
bool keyed = false;
HFONT keyedFont = nullptr;
HDC skin = nullptr;  // keyed: the skin's pixels, 0x00RRGGBB, white exactly 0xFFFFFF

int Scaled(int edge, int dpi) {
  return static_cast<int>(std::lround(edge * dpi / 96.0));
}

// The skin drawn for `dpi` (16-bit 5-5-5, rows from the bottom) as 32-bit pixels of a client area of
// `width` × `height` in a memory DC, white around a cropped render, each 5-bit channel widened with its top
// bits repeated below, so that white stays exactly white for the colour key. Null where no render is drawn
// for the dpi.
HDC LoadSkin(HINSTANCE instance, int dpi, int width, int height) {
  const wchar_t* name = L"SKINFILE";
  int left = 0, top = 0;
  if (dpi != 96) {
    const auto render = std::find_if(scaled_artwork::kSkinRenders.begin(), scaled_artwork::kSkinRenders.end(),
                                     [&](const auto& r) { return r.percent * 96 == dpi * 100; });
    if (render == scaled_artwork::kSkinRenders.end() || (render->percent != 150 && render->percent != 200))
      return nullptr;
    name = render->percent == 150 ? L"SKIN150" : L"SKIN200";
    left = render->left;
    top = render->top;
  }
  HRSRC found = FindResourceW(instance, name, MAKEINTRESOURCEW(10));  // RT_RCDATA
  const auto* file = found ? static_cast<const BYTE*>(LockResource(LoadResource(instance, found))) : nullptr;
  if (!file) return nullptr;
  const auto* header = reinterpret_cast<const BITMAPFILEHEADER*>(file);
  const auto* info = reinterpret_cast<const BITMAPINFOHEADER*>(file + sizeof(BITMAPFILEHEADER));
  if (info->biBitCount != 16 || info->biCompression != BI_RGB || info->biHeight <= 0) return nullptr;
  const int renderWidth = info->biWidth, renderHeight = info->biHeight;
  if (left + renderWidth > width || top + renderHeight > height) return nullptr;
  BITMAPINFO format{};
  format.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  auto* pixels = static_cast<std::uint32_t*>(bits);
  std::fill(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFFFFFFu);
  const std::size_t stride = (static_cast<std::size_t>(renderWidth) * 2 + 3) / 4 * 4;
  const auto widen = [](std::uint32_t channel) { return channel << 3 | channel >> 2; };
  for (int y = 0; y < renderHeight; ++y) {
    const BYTE* in = file + header->bfOffBits + stride * static_cast<std::size_t>(renderHeight - 1 - y);
    std::uint32_t* out = pixels + static_cast<std::size_t>(top + y) * static_cast<std::size_t>(width) + left;
    for (int x = 0; x < renderWidth; ++x, in += 2) {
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
        TextOutA(dc, box.left, box.top, text, length);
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
  int dpi = 96;
  if (keyed) {
    using SetAwareness = BOOL(WINAPI*)(HANDLE);
    // Windows 10's; Windows 8.1's per-monitor awareness would do as well, but the bench runs under Wine.
    const auto setAwareness = reinterpret_cast<SetAwareness>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
    if (setAwareness)
      setAwareness(reinterpret_cast<HANDLE>(-4));  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
    HDC screen = GetDC(nullptr);
    dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    box = {Scaled(box.left, dpi), Scaled(box.top, dpi), Scaled(box.right, dpi), Scaled(box.bottom, dpi)};
  }
  const bool counting = keyed || std::strstr(commandLine, "tick") != nullptr;
  WNDCLASSW windowClass{};
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.lpszClassName = L"EmptyPopupWindow";
  if (!RegisterClassW(&windowClass)) return 1;

  const int width = Scaled(kWidth, dpi), height = Scaled(kHeight, dpi);
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const wchar_t* title = keyed ? L"keyed counting" : counting ? L"counting" : L"empty";
  const forms::Rect placed = forms::CentredIn(
      {work.left, work.top, work.right - work.left, work.bottom - work.top}, {width, height});
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, title, WS_POPUP, placed.left, placed.top, width,
                                height, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  if (keyed) {  // as the stopwatch's load hook does it, after the window is made and before it is first shown
    skin = LoadSkin(instance, dpi, width, height);
    if (!skin) return std::fprintf(stderr, "empty_popup_window: no skin is drawn for %d dpi\n", dpi), 1;
    keyedFont = CreateFontW(-MulDiv(9, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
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
      InvalidateRect(window, &box, FALSE);
    }
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return static_cast<int>(message.wParam);
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}
