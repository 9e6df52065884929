// Hundreds of fast clicks on the start/stop hot spot: each is a click of its own and toggles the run once.

#include <gtest/gtest.h>

#include "harness/child_process.h"
#include "harness/pointer.h"
#include "harness/scratch_directory.h"
#include "harness/wait.h"
#include "harness/xvfb_server.h"
#include "tests/desktop/stopwatch_layout.h"
#include "tests/reliability/stopwatch_process.h"

namespace reliability {
namespace {

// Clicks on the start/stop hot spot in one xdotool run, as fast as the X server takes them: all of them
// well within a double-click interval, each far from the one before.
void ClickStorm(const std::string& display, StopwatchProcess& watch, int clicks) {
  desktop::LaunchOptions options;
  options.command = {"xdotool"};
  for (int i = 0; i < clicks; ++i) {
    const desktop::Point at = watch.nextStartStopSpot();
    options.command.insert(options.command.end(), {"mousemove", std::to_string(at.x), std::to_string(at.y),
                                                   "click", "--delay", "0", "1"});
  }
  options.environment["DISPLAY"] = display;
  desktop::ChildProcess xdotool(options);
  const auto status = xdotool.waitForExit(desktop::kProcessTimeout);
  ASSERT_TRUE(status.has_value()) << "xdotool is still clicking";
  ASSERT_EQ(*status, (desktop::ExitStatus{true, 0})) << desktop::Describe(*status);
}

TEST(ClickStorm, EverySeparateClickTogglesTheRunOnceAndTheProgramStaysResponsive) {
  const desktop::ScratchDirectory scratch;
  const desktop::XvfbServer server(scratch.file("xvfb.log"));
  StopwatchProcess watch(server.display(), scratch);
  desktop::Pointer pointer(server.display());
  ASSERT_TRUE(watch.waitUntilPainted());
  const desktop::Image zeros = watch.capture(layout::kDisplayPanel);

  // The hot spot's two texts, as this screen draws them: the first click stops ("Start"), the second runs.
  const desktop::Image blank = watch.capture(layout::kStartStop);
  watch.clickStartStop(pointer);
  ASSERT_TRUE(watch.catchUp());
  ASSERT_TRUE(desktop::WaitUntil([&] { return watch.capture(layout::kStartStop) != blank; }));
  const desktop::Image startText = watch.capture(layout::kStartStop);
  watch.clickStartStop(pointer);
  ASSERT_TRUE(watch.catchUp());
  ASSERT_TRUE(desktop::WaitUntil([&] { return watch.capture(layout::kStartStop) != startText; }));
  const desktop::Image stopText = watch.capture(layout::kStartStop);
  int clicks = 2;

  // Storms of even and odd length, so that a program that drops or merges clicks ends on the wrong side
  // of at least one of them.
  for (const int storm : {300, 151, 101}) {
    SCOPED_TRACE(testing::Message() << "after a storm of " << storm << " clicks");
    ClickStorm(server.display(), watch, storm);
    clicks += storm;
    ASSERT_TRUE(watch.catchUp()) << "the program stopped answering";
    const bool running = clicks % 2 == 0;
    EXPECT_TRUE(desktop::WaitUntil([&] {
      return watch.capture(layout::kStartStop) == (running ? stopText : startText);
    })) << "the hot spot does not show "
        << (running ? "Stop" : "Start") << " after " << clicks << " clicks";
    if (running)
      EXPECT_TRUE(watch.waitForChange(layout::kTicks))
          << "the count does not run after " << clicks << " clicks";
    else
      EXPECT_TRUE(watch.staysUnchanged(layout::kTicks)) << "the count runs after " << clicks << " clicks";
  }

  // The storms end with the count running; one more click stops it, so that the zeros after reset stay.
  watch.clickStartStop(pointer);
  watch.click(pointer, layout::kReset);
  EXPECT_TRUE(desktop::WaitUntil([&] { return watch.capture(layout::kDisplayPanel) == zeros; }))
      << "reset does not bring the displays back to zero";
  EXPECT_FALSE(watch.process().poll().has_value()) << watch.errorOutput();
}

}  // namespace
}  // namespace reliability
