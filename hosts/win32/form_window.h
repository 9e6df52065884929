#pragma once

#include <windows.h>

#include "accessibility.h"
#include "back_buffer.h"
#include "cursor_set.h"
#include "display_scale.h"
#include "event_loop.h"
#include "font_set.h"
#include "forms/form.h"
#include "forms/host.h"
#include "skin_bitmap.h"
#include "tick_timers.h"

namespace win32_host {

// A captionless top-level window that shows a form: paints its background and labels, feeds it the mouse,
// shows its hot spots' cursors and runs its timers. What it leaves to the system goes to `systemProcedure`
// (DefWindowProc; a test may stand in for the system's own modal loops).
class FormWindow final : public forms::Host {
 public:
  FormWindow(forms::Form& form, HINSTANCE instance, WNDPROC systemProcedure = &DefWindowProcA);
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;
  ~FormWindow() override;

  HWND handle() const { return window_; }
  const DisplayScale& scale() const { return scale_; }
  // One round of the event loop (see EventLoop::processEvents).
  bool processEvents(DWORD timeoutMs) { return loop_.processEvents(timeoutMs); }

  // forms::Host
  // Creates the window hidden: centred on the screen, exactly the form's client size, with its icons.
  bool createWindow() override;
  void showWindow() override;
  int runEventLoop() override { return loop_.run(); }
  int exitStatus() const override { return exitStatus_; }
  void textChanged(const forms::Label& label) override;
  void timerChanged(const forms::Timer& timer) override;
  void labelClicked(const forms::Label& label) override;
  void end() override;
  void fail(std::string_view message) override;
  forms::NativeHandle nativeHandle() const override { return window_; }

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool makeWindow();
  void paint();
  void press(forms::MouseButton button, WPARAM keys, LPARAM position, bool secondOfDoubleClick);
  void release(forms::MouseButton button, WPARAM keys, LPARAM position);
  LRESULT captionPress(WPARAM hitTest, LPARAM position);
  void showCursorAtPointer();
  void setIcons();
  // Takes up `dpi`: the picture, fonts and cursors for it. False if there is no picture or a cursor for it.
  bool useDpi(int dpi);
  void moveToDpi(int dpi, const RECT& suggested);

  forms::Form& form_;
  HINSTANCE instance_;
  WNDPROC system_;
  HWND window_ = nullptr;
  bool destroying_ = false;
  int exitStatus_ = 0;  // destroyed by its owner, not closed by the user: the program goes on
  DisplayScale scale_;
  SkinBitmap skin_;
  FontSet fonts_;
  CursorSet cursors_;
  BackBuffer buffer_;
  TickTimers ticks_;
  EventLoop loop_{ticks_};
  FormAccessibility accessibility_{form_, scale_};
};

}  // namespace win32_host
