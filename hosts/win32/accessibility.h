#pragma once

#include <windows.h>

#include <string>
#include "display_scale.h"

#include "forms/form.h"
#include "forms/timer_announcements.h"
#include "forms/told_changes.h"

namespace win32_host {

class AccessibleForm;

// The window's side of screen reader access: answers WM_GETOBJECT for the client area with the form's
// IAccessible, runs the actions screen readers ask for from the event loop, and tells the told changes of an
// event with WinEvents once the event is handled, and announces the count's start and stop as an alert (a
// never-drawn child named by the announcement, with EVENT_SYSTEM_ALERT), which screen readers speak though
// nothing has the focus. COM starts only when a screen reader first asks.
class FormAccessibility {
 public:
  FormAccessibility(forms::Form& form, const DisplayScale& scale);
  FormAccessibility(const FormAccessibility&) = delete;
  FormAccessibility& operator=(const FormAccessibility&) = delete;
  ~FormAccessibility();

  void attach(HWND window) { window_ = window; }
  // The messages this handles: WM_GETOBJECT for the client area and the ones it posts itself. True when the
  // message was handled, with its result.
  bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // From the host's textChanged.
  void textChanged(const forms::Label& label);
  // From the host's timerChanged: its start or stop is announced once the current event is handled.
  void timerChanged(const forms::Timer& timer);
  // From the host's labelClicked: the click's words, if it has any, likewise.
  void labelClicked(const forms::Label& label);

 private:
  void tellChanges();
  void announce();
  void release();

  forms::Form& form_;
  const DisplayScale& scale_;  // the window's
  HWND window_ = nullptr;
  forms::ToldChanges told_;
  forms::TimerAnnouncements announcements_;
  std::string announcement_;          // the last announced: the alert's name
  AccessibleForm* object_ = nullptr;  // made on the first WM_GETOBJECT
  bool comStarted_ = false;
};

}  // namespace win32_host
