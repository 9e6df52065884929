// The screen shrinks under the window. With no window manager the program brings the window back wholly onto
// it, since nothing else would and the program has no keyboard path to a window off the screen. Openbox keeps
// only the window's corner on the screen, so there the program asks for the move that brings the drawing
// back, and leaves a window whose drawing is on the screen alone.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "harness/openbox.h"
#include "harness/scratch_directory.h"
#include "harness/wait.h"
#include "harness/xvfb_server.h"
#include "tests/desktop/row_names.h"
#include "tests/reliability/stopwatch_process.h"

namespace reliability {
namespace {

struct Shrink {
  const char* name;
  desktop::Point before;  // where the window is put on the 2048 x 1536 screen
  desktop::Point after;   // where it is once the screen is 1024 x 768
  bool openbox = false;
};

class ScreenShrink : public testing::TestWithParam<Shrink> {};

int RunOn(const std::string& display, const std::string& command) {
  return std::system(("DISPLAY=" + display + " " + command + " >/dev/null").c_str());
}

TEST_P(ScreenShrink, BringsTheStopwatchBackOntoTheScreen) {
  const Shrink& row = GetParam();
  const desktop::ScratchDirectory scratch;
  const desktop::XvfbServer server(scratch.file("xvfb.log"), {"-screen", "0", "2048x1536x24"});
  std::optional<desktop::Openbox> windowManager;
  if (row.openbox) windowManager.emplace(server.display(), scratch);
  StopwatchProcess watch(server.display(), scratch);
  ASSERT_TRUE(watch.waitUntilPainted());
  const std::string id = std::to_string(watch.window());
  ASSERT_EQ(RunOn(server.display(), "xdotool windowmove " + id + " " + std::to_string(row.before.x) + " " +
                                        std::to_string(row.before.y)),
            0);
  ASSERT_TRUE(desktop::WaitUntil([&] { return watch.screenRect().origin() == row.before; }));

  ASSERT_EQ(RunOn(server.display(), "xrandr --newmode 1024x768 0 1024 0 0 0 768 0 0 0"), 0);
  ASSERT_EQ(RunOn(server.display(), "xrandr --addmode screen 1024x768"), 0);
  ASSERT_EQ(RunOn(server.display(), "xrandr --output screen --mode 1024x768 --fb 1024x768"), 0);

  EXPECT_TRUE(desktop::WaitUntil([&] { return watch.screenRect().origin() == row.after; }))
      << "the window is at " << watch.screenRect().origin();
  ASSERT_TRUE(watch.catchUp());
  EXPECT_EQ(watch.screenRect().origin(), row.after) << "the window moved on after the screen had shrunk";
}

// The window is 408 x 348; the drawing in it is the 191 x 222 box at (148, 113).
INSTANTIATE_TEST_SUITE_P(
    , ScreenShrink,
    testing::Values(Shrink{"LeftWhollyOffTheScreen", {1729, 819}, {616, 420}},
                    Shrink{"LeftPartlyOffToTheRight", {800, 100}, {616, 100}},
                    Shrink{"StillWhollyOnTheScreen", {100, 200}, {100, 200}},
                    Shrink{"UnderOpenboxLeftWhollyOffTheScreen", {1729, 819}, {685, 433}, true},
                    Shrink{"UnderOpenboxDrawingLeftPartlyOff", {800, 100}, {685, 100}, true},
                    Shrink{"UnderOpenboxDrawingStillOnTheScreen", {680, 430}, {680, 430}, true}),
    RowName());

}  // namespace
}  // namespace reliability
