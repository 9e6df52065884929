// The Windows program under Wine on a display with no window manager: a press on the case hands the window
// to the system's own move loop, which moves it with the pointer until the release.

#include <gtest/gtest.h>

#include "harness/pointer.h"
#include "harness/scratch_directory.h"
#include "harness/wait.h"
#include "harness/xvfb_server.h"
#include "tests/desktop/stopwatch_layout.h"
#include "tests/reliability/stopwatch_process.h"

namespace reliability {
namespace {

constexpr desktop::Point kDrag{-120, 90};
constexpr int kDragSteps = 6;  // the move loop follows motion events, so the pointer travels in steps

StopwatchLaunch UnderWine() {
  StopwatchLaunch launch;
  launch.command = {"wine", STOPWATCH_WINDOWS_EXE};
  launch.environment = {{"WINEPREFIX", STOPWATCH_WINE_PREFIX},
                        {"WINEDEBUG", "-all"},
                        {"WINEDLLOVERRIDES", "mscoree,mshtml="}};  // no Mono or Gecko installer dialogs
  launch.name = "wine";
  launch.windowTimeout = 180s;  // the first run sets the Wine prefix up
  return launch;
}

TEST(WineMove, BodyDragMovesTheWindowWithNoWindowManager) {
  const desktop::ScratchDirectory scratch;
  const desktop::XvfbServer server(scratch.file("xvfb.log"));
  StopwatchProcess watch(server.display(), scratch, UnderWine());
  desktop::Pointer pointer(server.display());
  ASSERT_TRUE(watch.waitUntilPainted());
  const desktop::Point before = watch.screenRect().origin();

  const desktop::Point grab = watch.onScreen(layout::kBody);
  pointer.moveTo(grab);
  pointer.press(desktop::Button::kLeft);
  for (int step = 1; step <= kDragSteps; ++step)
    pointer.moveTo(grab + desktop::Point{kDrag.x * step / kDragSteps, kDrag.y * step / kDragSteps});
  EXPECT_TRUE(desktop::WaitUntil([&] { return watch.screenRect().origin() == before + kDrag; }))
      << "the window does not follow the pointer";
  pointer.release(desktop::Button::kLeft);

  // The move loop has let go: the pointer moves on without the window, and the hot spots answer.
  pointer.moveTo(grab + kDrag + desktop::Point{40, 40});
  EXPECT_TRUE(desktop::HoldsThroughout([&] { return watch.screenRect().origin() == before + kDrag; }, 500ms))
      << "the window moved after the release";
  watch.clickStartStop(pointer);
  watch.clickStartStop(pointer);
  EXPECT_TRUE(watch.waitForChange(layout::kTicks)) << "the hot spots do not answer after the move";
}

}  // namespace
}  // namespace reliability
