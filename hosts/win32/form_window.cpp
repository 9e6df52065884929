#include "form_window.h"

#include <windowsx.h>

#include <algorithm>
#include <string>

#include "forms/label.h"
#include "forms/text_colour.h"
#include "gdi_painter.h"
#include "product.h"
#include "resource_names.h"
#include "scaled_skin.h"

namespace win32_host {
namespace {

constexpr char kWindowClass[] = STOPWATCH_WINDOW_CLASS;
constexpr DWORD kStyle = WS_POPUP | WS_CLIPSIBLINGS;  // no caption, no sizing border
constexpr DWORD kExtendedStyle = 0;                   // the form's load hook adds what it wants
// Messages of systems that scale per monitor, newer than the headers this is built against.
constexpr UINT kDpiChanged = 0x02E0;        // WM_DPICHANGED
constexpr UINT kGetDpiScaledSize = 0x02E4;  // WM_GETDPISCALEDSIZE

bool RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXA existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExA(instance, kWindowClass, &existing)) return true;
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_DBLCLKS;  // the second press of a double click arrives as WM_xBUTTONDBLCLK
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kWindowClass;  // no background brush: the form paints every pixel
  return RegisterClassExA(&windowClass) != 0;
}

// The window rectangle that gives `client` and is centred on the primary monitor's work area.
RECT CentredFrame(forms::Size client) {
  RECT frame{0, 0, client.width, client.height};
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExtendedStyle);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoA(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  const forms::Rect placed =
      forms::CentredIn({work.left, work.top, work.right - work.left, work.bottom - work.top},
                       {frame.right - frame.left, frame.bottom - frame.top});
  return {placed.left, placed.top, placed.right(), placed.bottom()};
}

int ShiftOf(WPARAM keys) {
  return (keys & MK_SHIFT ? forms::kShiftKey : 0) | (keys & MK_CONTROL ? forms::kCtrlKey : 0) |
         (GetKeyState(VK_MENU) < 0 ? forms::kAltKey : 0);
}

forms::Point PointOf(LPARAM position) {
  return {GET_X_LPARAM(position), GET_Y_LPARAM(position)};
}

HICON LoadIconSized(HINSTANCE instance, int id, int widthMetric, int heightMetric, int dpi) {
  return static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_ICON,
                                       SystemMetricForDpi(widthMetric, dpi),
                                       SystemMetricForDpi(heightMetric, dpi), LR_SHARED));
}

int PercentOf(int dpi) {
  return (dpi * 100 + DisplayScale::kBaseDpi / 2) / DisplayScale::kBaseDpi;
}

forms::Rgb ToRgb(COLORREF colour) {
  return forms::Rgb{GetRValue(colour)} << 16 | forms::Rgb{GetGValue(colour)} << 8 | GetBValue(colour);
}

COLORREF ToColorRef(forms::Rgb colour) {
  return RGB(colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF);
}

// The system's button-text colour, kept off the window's colour key so the text is never cut out with it.
COLORREF TextColour(HWND window) {
  const COLORREF text = GetSysColor(COLOR_BTNTEXT);
  COLORREF key = 0;
  DWORD flags = 0;
  if (!(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED) ||
      !GetLayeredWindowAttributes(window, &key, nullptr, &flags) || !(flags & LWA_COLORKEY))
    return text;
  return ToColorRef(forms::TextColourClearOfKey(ToRgb(text), ToRgb(key)));
}

}  // namespace

FormWindow::FormWindow(forms::Form& form, HINSTANCE instance, WNDPROC systemProcedure)
    : form_(form), instance_(instance), system_(systemProcedure), ticks_(form.timers()) {}

FormWindow::~FormWindow() {
  ticks_.stopAll();
  if (!window_) return;
  destroying_ = true;
  DestroyWindow(window_);
}

bool FormWindow::createWindow() {
  if (makeWindow()) return true;
  fail("the window could not be created");
  return false;
}

bool FormWindow::makeWindow() {
  if (!RegisterWindowClass(instance_, &FormWindow::WindowProcedure)) return false;
  const RECT frame = CentredFrame(form_.clientSize());
  const std::string title(form_.title());
  CreateWindowExA(kExtendedStyle, kWindowClass, title.c_str(), kStyle, frame.left, frame.top,
                  frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance_, this);
  if (!window_) return false;  // set by WM_NCCREATE
  // Still hidden: sized for the dpi of the monitor it is on before it first shows.
  if (!useDpi(WindowDpi(window_))) return false;
  if (!scale_.unscaled()) {
    const RECT scaled = CentredFrame(scale_.toDevice(form_.clientSize()));
    SetWindowPos(window_, nullptr, scaled.left, scaled.top, scaled.right - scaled.left,
                 scaled.bottom - scaled.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ticks_.attach(window_);
  accessibility_.attach(window_);
  setIcons();
  return true;
}

bool FormWindow::useDpi(int dpi) {
  scale_ = {dpi};
  const bool loaded =
      scale_.unscaled()
          ? skin_.load(instance_, BitmapResourceId(form_.background()))
          : skin_.load(ScaledSkin(instance_, PercentOf(dpi), scale_.toDevice(form_.clientSize())));
  fonts_.setDpi(dpi);
  const bool cursorsBuilt = cursors_.build(instance_, form_, dpi);
  SIZE largestBox{};
  for (const forms::Label* label : form_.labels()) {
    const forms::Rect box = scale_.toDevice(label->box());
    largestBox = {std::max<LONG>(largestBox.cx, box.width), std::max<LONG>(largestBox.cy, box.height)};
  }
  buffer_.keepUpTo(largestBox);
  return loaded && cursorsBuilt;
}

void FormWindow::moveToDpi(int dpi, const RECT& suggested) {
  if (dpi != scale_.dpi) {
    useDpi(dpi);
    setIcons();
  }
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(window_, nullptr, FALSE);
}

void FormWindow::showWindow() {
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
}

void FormWindow::setIcons() {
  const int id = IconResourceId(form_.icon());
  if (!id) return;
  SendMessageA(window_, WM_SETICON, ICON_BIG,
               reinterpret_cast<LPARAM>(LoadIconSized(instance_, id, SM_CXICON, SM_CYICON, scale_.dpi)));
  SendMessageA(window_, WM_SETICON, ICON_SMALL,
               reinterpret_cast<LPARAM>(LoadIconSized(instance_, id, SM_CXSMICON, SM_CYSMICON, scale_.dpi)));
}

void FormWindow::textChanged(const forms::Label& label) {
  const forms::Rect box = scale_.toDevice(label.box());
  const RECT area{box.left, box.top, box.right(), box.bottom()};
  InvalidateRect(window_, &area, FALSE);  // the paint draws the background under the text itself
  accessibility_.textChanged(label);
}

void FormWindow::labelClicked(const forms::Label& label) {
  accessibility_.labelClicked(label);
}

void FormWindow::timerChanged(const forms::Timer& timer) {
  ticks_.changed(timer);
  accessibility_.timerChanged(timer);
}

void FormWindow::end() {
  // No tick and no handler runs after this (the form has ended); the event loop returns at WM_QUIT, or
  // forms::Run does not start it.
  ticks_.stopAll();
  if (window_) ShowWindow(window_, SW_HIDE);
  PostQuitMessage(exitStatus_);
}

void FormWindow::fail(std::string_view message) {
  ticks_.stopAll();
  const std::string text = "Run-time error:\n\n" + std::string(message);
  MessageBoxA(window_, text.c_str(), "Run-time error", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  exitStatus_ = 1;
  end();
}

LRESULT CALLBACK FormWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!self) return DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    self->window_ = nullptr;
    return DefWindowProcA(window, message, wParam, lParam);
  }
  return self->handleMessage(message, wParam, lParam);
}

LRESULT FormWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT result = 0; accessibility_.handleMessage(message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_PAINT:
      paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers every pixel
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      press(forms::MouseButton::Left, wParam, lParam, message == WM_LBUTTONDBLCLK);
      return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      press(forms::MouseButton::Right, wParam, lParam, message == WM_RBUTTONDBLCLK);
      return 0;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      press(forms::MouseButton::Middle, wParam, lParam, message == WM_MBUTTONDBLCLK);
      return 0;
    case WM_LBUTTONUP:
      release(forms::MouseButton::Left, wParam, lParam);
      return 0;
    case WM_RBUTTONUP:
      release(forms::MouseButton::Right, wParam, lParam);
      return 0;
    case WM_MBUTTONUP:
      release(forms::MouseButton::Middle, wParam, lParam);
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lParam) != HTCLIENT || reinterpret_cast<HWND>(wParam) != window_) break;
      showCursorAtPointer();
      return TRUE;
    case WM_TIMER:
      if (!ticks_.windowTimer(wParam)) break;
      return 0;
    case WM_NCLBUTTONDOWN:
      if (wParam != HTCAPTION) break;
      return captionPress(wParam, lParam);
    case WM_ENTERSIZEMOVE:
      ticks_.enterModalLoop();
      break;
    case WM_EXITSIZEMOVE:
      ticks_.leaveModalLoop();
      break;
    case kGetDpiScaledSize: {
      // No frame: the window is its client area, the form's size at the new scale.
      const forms::Size client = DisplayScale{static_cast<int>(wParam)}.toDevice(form_.clientSize());
      *reinterpret_cast<SIZE*>(lParam) = {client.width, client.height};
      return TRUE;
    }
    case kDpiChanged:
      moveToDpi(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_CAPTURECHANGED:
      // lParam is the window that takes the capture: a press of ours that loses it to another clicks nothing.
      if (reinterpret_cast<HWND>(lParam) != window_) form_.mousePressCancelled();
      break;
    case WM_CANCELMODE:  // the system's default releases the capture as well
      form_.mousePressCancelled();
      break;
    case WM_DESTROY:
      ticks_.stopAll();
      if (!destroying_) PostQuitMessage(0);  // closed by the system (Alt+F4): the program ends
      return 0;
  }
  return system_(window_, message, wParam, lParam);
}

LRESULT FormWindow::captionPress(WPARAM hitTest, LPARAM position) {
  // The system's move runs inside this call. Before its move loop starts (WM_ENTERSIZEMOVE), Windows first
  // waits for the pointer to move, up to about half a second, and a press held still gets no ticks there
  // from our own loop: the poll runs from the press itself. That wait also takes nothing but mouse input, so
  // a mouse move at the pointer's own position, queued now, lets the move loop start at once.
  ticks_.enterModalLoop();
  POINT pointer;
  if (GetCursorPos(&pointer) && ScreenToClient(window_, &pointer)) {
    const WPARAM buttons = (GetKeyState(VK_LBUTTON) < 0 ? MK_LBUTTON : 0) |
                           (GetKeyState(VK_RBUTTON) < 0 ? MK_RBUTTON : 0) |
                           (GetKeyState(VK_MBUTTON) < 0 ? MK_MBUTTON : 0);
    PostMessageA(window_, WM_MOUSEMOVE, buttons, MAKELPARAM(pointer.x, pointer.y));
  }
  const LRESULT result = system_(window_, WM_NCLBUTTONDOWN, hitTest, position);
  ticks_.leaveModalLoop();
  return result;
}

void FormWindow::paint() {
  PAINTSTRUCT ps;
  HDC screen = BeginPaint(window_, &ps);
  const RECT& r = ps.rcPaint;
  if (r.right > r.left && r.bottom > r.top) {
    HDC buffer = buffer_.begin(screen, r);
    GdiPainter painter(buffer ? buffer : screen, skin_.dc(), fonts_, TextColour(window_), scale_);
    form_.paint(painter, scale_.toSkin(r));
    buffer_.present();
  }
  EndPaint(window_, &ps);
}

void FormWindow::press(forms::MouseButton button, WPARAM keys, LPARAM position, bool secondOfDoubleClick) {
  SetCapture(window_);  // so that the release arrives wherever it happens; a system move releases it
  form_.mousePressed(button, ShiftOf(keys), scale_.toSkin(PointOf(position)));
  if (secondOfDoubleClick) form_.mouseDoubleClicked();
}

void FormWindow::release(forms::MouseButton button, WPARAM keys, LPARAM position) {
  // The click first: giving up the capture cancels a press still pending.
  form_.mouseReleased(button, scale_.toSkin(PointOf(position)));
  if (!(keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) && GetCapture() == window_) ReleaseCapture();
}

void FormWindow::showCursorAtPointer() {
  POINT pointer;
  GetCursorPos(&pointer);
  ScreenToClient(window_, &pointer);
  SetCursor(cursors_.get(form_.cursorAt(scale_.toSkin(forms::Point{pointer.x, pointer.y}))));
}

}  // namespace win32_host
