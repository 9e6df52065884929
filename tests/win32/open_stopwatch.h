#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/form.h"
#include "forms/label.h"
#include "forms/timer.h"
#include "hosts/win32/form_window.h"

// The real stopwatch form shown by the Win32 host, driven with window messages and a pumped event loop
// instead of the host's own.
class OpenStopwatch {
 public:
  // `systemProcedure` stands in for DefWindowProc, as FormWindow allows.
  explicit OpenStopwatch(WNDPROC systemProcedure = &DefWindowProcA);

  bool opened() const { return opened_; }
  HWND handle() const { return window_.handle(); }
  win32_host::FormWindow& window() { return window_; }
  forms::Form& form() const { return *form_; }
  forms::Label& label(std::string_view name) const;
  forms::Timer& timer() const;

  // "minutes seconds ticks", as the three displays show them.
  std::string shown() const;
  void show(const char* minutes, const char* seconds, const char* ticks);
  // What the displays showed after each tick the host delivered, in order.
  const std::vector<std::string>& shownAfterEachTick() const { return shownAfterEachTick_; }
  std::size_t ticksDelivered() const { return shownAfterEachTick_.size(); }
  // When each tick was delivered, in milliseconds of QueryPerformanceCounter.
  const std::vector<double>& tickTimesMs() const { return tickTimesMs_; }

  // A left click at the centre of the label's box, as window messages.
  void click(std::string_view labelName);
  // A double click there: with CS_DBLCLKS the system makes the second press a WM_LBUTTONDBLCLK.
  void doubleClick(std::string_view labelName);
  // Clicks the start/stop hot spot until it shows `text`.
  void clickStartStopUntilItShows(std::string_view text);

  // Pumps the event loop until at least `count` more ticks have been delivered.
  bool pumpTicks(std::size_t count);
  // Whether any tick is delivered while the event loop runs for `ms`.
  bool ticksWithin(DWORD ms);

 private:
  LPARAM centreOf(std::string_view labelName) const;

  std::unique_ptr<forms::Form> form_;
  win32_host::FormWindow window_;
  std::vector<std::string> shownAfterEachTick_;
  std::vector<double> tickTimesMs_;
  bool opened_ = false;
};
