// Ticks while the body is pressed, with the system's move run in the order Windows uses.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/win32/open_stopwatch.h"
#include "tests/win32/windows_move_order.h"

namespace {

using windows_move_order::DragWait;

constexpr double kIntervalMs = 20;
constexpr LPARAM kOnTheBody = MAKELPARAM(243, 290);  // below the panel, in no label's box

struct HoldRow {
  const char* name;
  DragWait wait;
};

// A press held still for the system's whole drag wait, then a drag. Ticks must keep coming from the press
// to the end of the move, one for each expiry of the timer. A busy machine may delay a tick or two, so the
// checks leave room for that, but not for the half second that a press with no ticks until the move loop
// starts takes.
TEST(CaptionPress, TicksKeepTheirCadenceFromThePressToTheEndOfTheMove) {
  const HoldRow rows[] = {
      {"the drag wait takes only mouse input", DragWait::TakesOnlyMouseInput},
      {"the drag wait dispatches every message", DragWait::DispatchesEverything},
  };
  for (const HoldRow& row : rows) {
    SCOPED_TRACE(row.name);
    windows_move_order::SetScript({row.wait, 500, 300});
    OpenStopwatch watch(&windows_move_order::SystemProcedure);
    ASSERT_TRUE(watch.opened());
    watch.clickStartStopUntilItShows("Stop");
    ASSERT_TRUE(watch.pumpTicks(1));

    const std::size_t before = watch.ticksDelivered();
    SendMessageA(watch.handle(), WM_LBUTTONDOWN, MK_LBUTTON, kOnTheBody);  // returns when the move is over
    const windows_move_order::Record& press = windows_move_order::LastPress();
    ASSERT_GT(press.moveLoopLeft, press.pressed) << "the press ran the system's move";

    const auto& times = watch.tickTimesMs();
    double last = press.pressed;
    double longestGap = 0;
    std::size_t ticks = 0;
    for (std::size_t i = before; i < times.size(); ++i) {
      longestGap = std::max(longestGap, times[i] - last);
      last = times[i];
      ++ticks;
    }
    longestGap = std::max(longestGap, press.moveLoopLeft - last);
    const double expiries = (press.moveLoopLeft - press.pressed) / kIntervalMs;
    SCOPED_TRACE("move loop entered after " + std::to_string(press.moveLoopEntered - press.pressed) +
                 " ms; " + std::to_string(ticks) + " ticks for " + std::to_string(expiries) +
                 " expiries; longest gap " + std::to_string(longestGap) + " ms");
    EXPECT_LT(longestGap, 10 * kIntervalMs);
    EXPECT_GE(static_cast<double>(ticks), 0.6 * expiries) << "expiries collapsed into fewer ticks";
  }
}

}  // namespace
