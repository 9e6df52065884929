// Copies of the program started side by side are independent: no single-instance check, no shared count.

#include <gtest/gtest.h>

#include "harness/child_process.h"
#include "harness/pointer.h"
#include "harness/scratch_directory.h"
#include "harness/wait.h"
#include "harness/window_search.h"
#include "harness/x_connection.h"
#include "harness/xvfb_server.h"
#include "tests/desktop/stopwatch_layout.h"
#include "tests/reliability/stopwatch_process.h"

namespace reliability {
namespace {

StopwatchLaunch Named(const char* name) {
  StopwatchLaunch launch;
  launch.name = name;
  return launch;
}

// Puts a window where nothing else is, with nothing but the X server in between (no window manager runs).
void MoveWindow(const std::string& display, Window window, desktop::Point to) {
  const desktop::XConnection x(display);
  XMoveWindow(x.get(), window, to.x, to.y);
  XSync(x.get(), False);
}

TEST(SideBySide, TwoCopiesRunAndEndIndependently) {
  const desktop::ScratchDirectory scratch;
  const desktop::XvfbServer server(scratch.file("xvfb.log"));
  desktop::Pointer pointer(server.display());
  StopwatchProcess first(server.display(), scratch, Named("first"));
  StopwatchProcess second(server.display(), scratch, Named("second"), {first.window()});
  MoveWindow(server.display(), first.window(), {0, 0});
  MoveWindow(server.display(), second.window(),
             {desktop::kScreenSize.width - layout::kWindowSize.width,
              desktop::kScreenSize.height - layout::kWindowSize.height});
  ASSERT_TRUE(desktop::WaitUntil([&] { return second.screenRect().left > first.screenRect().left; }));
  ASSERT_TRUE(first.waitUntilPainted());
  ASSERT_TRUE(second.waitUntilPainted());
  const desktop::Image secondAtRest = second.capture(layout::kDisplayPanel);

  first.clickStartStop(pointer);
  first.clickStartStop(pointer);
  EXPECT_TRUE(first.waitForChange(layout::kTicks)) << "the first copy does not count";
  EXPECT_TRUE(second.staysUnchanged(layout::kDisplayPanel)) << "the second copy counts with the first";
  EXPECT_EQ(second.capture(layout::kDisplayPanel), secondAtRest);

  first.click(pointer, layout::kClose);
  const auto status = first.process().waitForExit(desktop::kProcessTimeout);
  ASSERT_TRUE(status.has_value()) << "close does not end the first copy";
  EXPECT_EQ(*status, (desktop::ExitStatus{true, 0})) << desktop::Describe(*status);

  EXPECT_FALSE(second.process().poll().has_value()) << "the second copy ended with the first";
  second.clickStartStop(pointer);
  second.clickStartStop(pointer);
  EXPECT_TRUE(second.waitForChange(layout::kTicks))
      << "the second copy does not count once the first is gone";
}

}  // namespace
}  // namespace reliability
