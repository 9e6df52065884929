#include "tests/win32/open_stopwatch.h"

#include <stdexcept>
#include <string>

#include "forms/run.h"
#include "tests/win32/message_pump.h"
#include "tests/win32/stopwatch_form.h"
#include "tests/win32/windows_move_order.h"

OpenStopwatch::OpenStopwatch(WNDPROC systemProcedure)
    : form_(MakeStopwatchForm()), window_(*form_, GetModuleHandleA(nullptr), systemProcedure) {
  forms::Timer& ticker = timer();
  ticker.Tick = [this, tick = ticker.Tick] {
    tickTimesMs_.push_back(windows_move_order::NowMs());
    tick();
    shownAfterEachTick_.push_back(shown());
  };
  opened_ = forms::Open(*form_, window_);
}

forms::Label& OpenStopwatch::label(std::string_view name) const {
  if (forms::Label* found = form_->findLabel(name)) return *found;
  throw std::invalid_argument("no label " + std::string(name));
}

forms::Timer& OpenStopwatch::timer() const {
  return *form_->findTimer("Timer");
}

std::string OpenStopwatch::shown() const {
  return label("lblmin").text() + " " + label("lblsec").text() + " " + label("lblmilsec").text();
}

void OpenStopwatch::show(const char* minutes, const char* seconds, const char* ticks) {
  label("lblmin").setText(minutes);
  label("lblsec").setText(seconds);
  label("lblmilsec").setText(ticks);
}

LPARAM OpenStopwatch::centreOf(std::string_view labelName) const {
  const forms::Rect& box = label(labelName).box();
  return MAKELPARAM(box.left + box.width / 2, box.top + box.height / 2);
}

void OpenStopwatch::click(std::string_view labelName) {
  const LPARAM at = centreOf(labelName);
  SendMessageA(handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(handle(), WM_LBUTTONUP, 0, at);
}

void OpenStopwatch::doubleClick(std::string_view labelName) {
  const LPARAM at = centreOf(labelName);
  SendMessageA(handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(handle(), WM_LBUTTONUP, 0, at);
  SendMessageA(handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  SendMessageA(handle(), WM_LBUTTONUP, 0, at);
}

void OpenStopwatch::clickStartStopUntilItShows(std::string_view text) {
  for (int i = 0; i < 3 && label("cmdstart").text() != text; ++i) click("cmdstart");
}

bool OpenStopwatch::pumpTicks(std::size_t count) {
  const std::size_t target = ticksDelivered() + count;
  return PumpMessagesUntil(window_, [&] { return ticksDelivered() >= target; });
}

bool OpenStopwatch::ticksWithin(DWORD ms) {
  const std::size_t before = ticksDelivered();
  PumpMessagesFor(window_, ms);
  return ticksDelivered() > before;
}
