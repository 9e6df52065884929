#pragma once

#include <windows.h>

#include "forms/form.h"
#include "forms/host.h"
#include "hosts/win32/cursor_set.h"
#include "hosts/win32/display_scale.h"
#include "hosts/win32/event_loop.h"
#include "hosts/win32/font_set.h"
#include "hosts/win32/skin_bitmap.h"
#include "hosts/win32/tick_timers.h"

namespace win32_host {

// A captionless top-level window that shows a form: paints its background and labels, feeds it the mouse,
// shows its hot spots' cursors and runs its timers.
class FormWindow final : public forms::Host {
 public:
  FormWindow(forms::Form& form, HINSTANCE instance);
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;
  ~FormWindow() override;

  // Everything forms::Run does before its event loop: attaches this host to the form, creates the window,
  // runs the form's load hook on it and shows it. False if the window could not be created.
  bool open();
  // Creates the window hidden: centred on the screen, exactly the form's client size at its monitor's scale,
  // with its icons.
  bool create();
  void show();
  HWND handle() const { return window_; }
  const DisplayScale& scale() const { return scale_; }

  // One round of the event loop (see EventLoop::processEvents), and the whole loop.
  bool processEvents(DWORD timeoutMs) { return loop_.processEvents(timeoutMs); }
  int exec() { return loop_.run(); }

  // forms::Host
  void textChanged(const forms::Label& label) override;
  void timerChanged(const forms::Timer& timer) override;
  void end() override;
  void fail(std::string_view message) override;
  forms::NativeHandle nativeHandle() const override { return window_; }

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void paint();
  void press(forms::MouseButton button, WPARAM keys, LPARAM position, bool secondOfDoubleClick);
  void release(forms::MouseButton button, WPARAM keys, LPARAM position);
  void showCursorAtPointer();
  void setIcons();
  // Takes up `dpi`: the picture, fonts and cursors for it. False if there is no picture for it.
  bool useDpi(int dpi);
  void moveToDpi(int dpi, const RECT& suggested);

  forms::Form& form_;
  HINSTANCE instance_;
  HWND window_ = nullptr;
  bool destroying_ = false;  // destroyed by its owner, not closed by the user: the program goes on
  DisplayScale scale_;
  SkinBitmap skin_;
  FontSet fonts_;
  CursorSet cursors_;
  TickTimers ticks_;
  EventLoop loop_{ticks_};
};

}  // namespace win32_host
