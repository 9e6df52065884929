// Starting, stopping and resetting the count with real clicks on the hot spots.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <array>
#include <chrono>
#include <thread>

#include "box_looks.h"
#include "harness/stopwatch_session.h"
#include "harness/wait.h"
#include "stopwatch_layout.h"

namespace {

using namespace desktop;

std::array<Image, 3> Counters(const StopwatchSession& session) {
  return {session.capture(layout::kMinutes), session.capture(layout::kSeconds),
          session.capture(layout::kTicks)};
}

TEST(RunControl, StartStopAndResetByClicks) {
  StopwatchSession session;
  session.launch();
  const std::array<Image, 3> at_launch = Counters(session);
  // Alternate spots, so that no two clicks make a double click.
  const Point start_stop[] = {layout::kStartStopSpots[0], layout::kStartStopSpots[1]};

  // The first click only puts the word "Start" on the button.
  const Image button_at_launch = session.capture(layout::kStartStop);
  session.click(start_stop[0]);
  const auto showing_start = WaitForChange(session, layout::kStartStop, button_at_launch);
  ASSERT_TRUE(showing_start) << "the first click drew nothing on the start/stop button";
  EXPECT_TRUE(StaysUnchanged(session, layout::kTicks)) << "the count runs after the first click";

  session.click(start_stop[1]);
  const auto showing_stop = WaitForChange(session, layout::kStartStop, *showing_start);
  ASSERT_TRUE(showing_stop) << "the second click did not change the button";
  EXPECT_TRUE(KeepsChanging(session, layout::kTicks)) << "the ticks display does not count";
  // 61 ticks of 20 ms carry into the seconds.
  EXPECT_TRUE(WaitUntil([&] { return session.capture(layout::kSeconds) != at_launch[1]; }))
      << "the seconds display never changed while counting";

  session.click(start_stop[0]);
  const auto stopped = WaitForChange(session, layout::kStartStop, *showing_stop);
  ASSERT_TRUE(stopped) << "the third click did not change the button";
  EXPECT_EQ(*stopped, *showing_start) << "once stopped, the button should offer Start again";
  // The button and the last tick are painted together, so the ticks display is final by now.
  EXPECT_TRUE(StaysUnchanged(session, layout::kTicks)) << "the count goes on after the third click";
  EXPECT_NE(Counters(session), at_launch) << "the count stopped without having counted";

  session.click(layout::kReset.centre());
  EXPECT_TRUE(WaitUntil([&] { return Counters(session) == at_launch; }))
      << "reset did not bring the displays back to how they looked at launch";
}

bool Viewable(const StopwatchSession& session) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(session.x(), session.client(), &attributes) &&
         attributes.map_state == IsViewable;
}

// Ticks that come while the window is off screen must not stop the later ones from being painted.
TEST(RunControl, CountingStaysOnScreenAfterTheWindowWasHidden) {
  StopwatchSession session;
  session.launch();
  session.click(layout::kStartStopSpots[0]);
  session.click(layout::kStartStopSpots[1]);
  ASSERT_TRUE(KeepsChanging(session, layout::kTicks)) << "the ticks display does not count";

  XUnmapWindow(session.x(), session.client());
  XFlush(session.x());
  ASSERT_TRUE(WaitUntil([&] { return !Viewable(session); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // let some ticks come while it is hidden
  XMapWindow(session.x(), session.client());
  XFlush(session.x());
  ASSERT_TRUE(WaitUntil([&] { return Viewable(session); }));
  EXPECT_TRUE(KeepsChanging(session, layout::kTicks))
      << "the ticks stopped being painted after the window was shown";
}

// Hiding the window makes the X server end the pointer grab of a press on it; the release that comes once
// it shows again is no click, and the next press on the same hot spot clicks as usual.
TEST(RunControl, APressWhoseGrabTheXServerEndedIsNoClickWhenReleasedAfterwards) {
  StopwatchSession session;
  session.launch();
  const Image before = session.capture(layout::kStartStop);
  session.pointer().moveTo(session.toScreen(layout::kStartStopSpots[0]));
  session.pointer().press(Button::kLeft);
  XUnmapWindow(session.x(), session.client());
  XFlush(session.x());
  ASSERT_TRUE(WaitUntil([&] { return !Viewable(session); }));
  XMapWindow(session.x(), session.client());
  XFlush(session.x());
  ASSERT_TRUE(WaitUntil([&] { return Viewable(session); }));
  session.pointer().release(Button::kLeft);
  StaysUnchanged(session, layout::kStartStop);  // time for a click to show
  EXPECT_TRUE(session.capture(layout::kStartStop) == before) << "the press clicked once the window was back";

  session.click(layout::kStartStopSpots[1]);
  EXPECT_TRUE(WaitForChange(session, layout::kStartStop, before)) << "the next click shows Start";
}

}  // namespace
