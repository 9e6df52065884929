// The count, driven by the host's real timer ticks and by clicks sent as window messages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/win32/message_pump.h"
#include "tests/win32/open_stopwatch.h"

namespace {

// Long enough for a dozen ticks of the 20 ms timer; used only where no tick may come.
constexpr DWORD kQuietMs = 250;

struct CarryRow {
  const char* minutes;
  const char* seconds;
  const char* ticks;
  std::vector<std::string> shownAfterEachTick;
};

TEST(StopwatchCounting, RealTicksAdvanceAndCarryTheDisplays) {
  const CarryRow rows[] = {
      {"0", "0", "0", {"0 0 1", "0 0 2", "0 0 3"}},
      {"0", "0", "59", {"0 0 60", "0 1 0", "0 1 1"}},  // 60 stays up for one whole tick
      {"0", "59", "60", {"1 0 0", "1 0 1"}},           // both carries on one tick
      {"4", "17", "60", {"4 18 0"}},
  };
  for (const CarryRow& row : rows) {
    SCOPED_TRACE(std::string("from ") + row.minutes + " " + row.seconds + " " + row.ticks);
    OpenStopwatch watch;
    ASSERT_TRUE(watch.opened());
    watch.show(row.minutes, row.seconds, row.ticks);
    watch.clickStartStopUntilItShows("Stop");
    ASSERT_TRUE(watch.pumpTicks(row.shownAfterEachTick.size()));
    watch.click("cmdstart");
    const auto& seen = watch.shownAfterEachTick();
    EXPECT_EQ(std::vector(seen.begin(), seen.begin() + static_cast<long>(row.shownAfterEachTick.size())),
              row.shownAfterEachTick);
  }
}

struct RunStateRow {
  int clicks;
  const char* shows;
  bool counts;
};

TEST(StopwatchCounting, TheStartStopHotSpotFirstShowsStartThenTogglesTheCount) {
  const RunStateRow rows[] = {
      {0, "", false}, {1, "Start", false}, {2, "Stop", true}, {3, "Start", false}, {4, "Stop", true},
  };
  for (const RunStateRow& row : rows) {
    SCOPED_TRACE("after " + std::to_string(row.clicks) + " clicks");
    OpenStopwatch watch;
    ASSERT_TRUE(watch.opened());
    for (int i = 0; i < row.clicks; ++i) watch.click("cmdstart");
    EXPECT_EQ(watch.label("cmdstart").text(), row.shows);
    if (row.counts)
      EXPECT_TRUE(watch.pumpTicks(3));
    else
      EXPECT_FALSE(watch.ticksWithin(kQuietMs));
  }
}

TEST(StopwatchCounting, ResetZeroesTheDisplaysAndTheCountGoesOn) {
  OpenStopwatch watch;
  ASSERT_TRUE(watch.opened());
  watch.show("3", "14", "15");
  watch.clickStartStopUntilItShows("Stop");
  ASSERT_TRUE(watch.pumpTicks(2));
  watch.click("cmdreset");
  EXPECT_EQ(watch.shown(), "0 0 0");
  EXPECT_EQ(watch.label("cmdstart").text(), "Stop");
  ASSERT_TRUE(watch.pumpTicks(2));
  EXPECT_EQ(watch.shownAfterEachTick().back(), "0 0 2");
}

TEST(StopwatchCounting, ADoubleClickOnTheStartStopHotSpotCountsAsOneClick) {
  OpenStopwatch watch;
  ASSERT_TRUE(watch.opened());
  watch.doubleClick("cmdstart");
  EXPECT_EQ(watch.label("cmdstart").text(), "Start");
  EXPECT_FALSE(watch.ticksWithin(kQuietMs));
  watch.click("cmdstart");  // the click after a double click counts again
  EXPECT_EQ(watch.label("cmdstart").text(), "Stop");
  EXPECT_TRUE(watch.pumpTicks(2));
}

TEST(StopwatchCounting, GoesOnWhileTheSystemsModalLoopMovesTheWindow) {
  OpenStopwatch watch;
  ASSERT_TRUE(watch.opened());
  watch.clickStartStopUntilItShows("Stop");
  ASSERT_TRUE(watch.pumpTicks(1));

  // The move runs its own loop inside the press handler, so the host's loop does not run meanwhile.
  SendMessageA(watch.handle(), WM_ENTERSIZEMOVE, 0, 0);
  const std::size_t before = watch.ticksDelivered();
  const bool countedDuringMove =
      RunDispatchOnlyLoopUntil([&] { return watch.ticksDelivered() >= before + 5; });
  SendMessageA(watch.handle(), WM_EXITSIZEMOVE, 0, 0);

  EXPECT_TRUE(countedDuringMove);
  EXPECT_TRUE(watch.pumpTicks(3)) << "after the move the host's own loop delivers the ticks again";
}

}  // namespace
