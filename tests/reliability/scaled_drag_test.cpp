// Dragging the body where no window manager runs the move: the window follows the pointer by exactly the
// pointer's travel in device pixels, at fractional scales too, and a motion that comes straight after the
// press counts.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "harness/child_process.h"
#include "harness/pointer.h"
#include "harness/scratch_directory.h"
#include "harness/wait.h"
#include "harness/xvfb_server.h"
#include "tests/reliability/stopwatch_face.h"
#include "tests/reliability/stopwatch_process.h"

namespace reliability {
namespace {

constexpr desktop::Point kStep{13, 7};
constexpr int kDrags = 8;

struct ScaledDrag {
  const char* name;
  const char* scale;
  bool motionWithThePress;  // the first step comes within a millisecond of the press
};

// xdotool commands, run as one process so that they follow each other at once.
void Xdotool(const std::string& display, std::vector<std::string> arguments) {
  desktop::LaunchOptions options;
  options.command = {"xdotool"};
  options.command.insert(options.command.end(), arguments.begin(), arguments.end());
  options.environment["DISPLAY"] = display;
  desktop::ChildProcess xdotool(options);
  ASSERT_EQ(xdotool.waitForExit(desktop::kProcessTimeout), (desktop::ExitStatus{true, 0}));
}

class DragWithoutAWindowManager : public testing::TestWithParam<ScaledDrag> {};

TEST_P(DragWithoutAWindowManager, MovesByThePointersTravelInDevicePixels) {
  const ScaledDrag& row = GetParam();
  const desktop::ScratchDirectory scratch;
  const desktop::XvfbServer server(scratch.file("xvfb.log"));
  StopwatchLaunch launch;
  launch.environment["QT_SCALE_FACTOR"] = row.scale;
  StopwatchProcess watch(server.display(), scratch, launch);
  ASSERT_TRUE(watch.catchUp());
  desktop::Pointer pointer(server.display());
  const double scale = std::stod(row.scale);
  const desktop::Point origin = watch.screenRect().origin();
  const desktop::Point body{static_cast<int>(std::lround(kBodyPixel.x * scale)),
                            static_cast<int>(std::lround(kBodyPixel.y * scale))};

  for (int drag = 0; drag < kDrags; ++drag) {
    SCOPED_TRACE("drag " + std::to_string(drag + 1));
    const desktop::Point before = watch.screenRect().origin();
    pointer.moveTo(before + body);
    const std::string x = std::to_string(kStep.x), y = std::to_string(kStep.y);
    if (row.motionWithThePress) {
      ASSERT_NO_FATAL_FAILURE(
          Xdotool(server.display(), {"mousedown", "1", "mousemove_relative", "--", x, y}));
    } else {
      pointer.press(desktop::Button::kLeft);
      ASSERT_TRUE(watch.catchUp());
      pointer.moveTo(before + body + kStep);
    }
    ASSERT_TRUE(watch.catchUp());
    pointer.release(desktop::Button::kLeft);
    ASSERT_TRUE(watch.catchUp());
    EXPECT_EQ(watch.screenRect().origin(), before + kStep);
  }
  const desktop::Point travel{kStep.x * kDrags, kStep.y * kDrags};
  EXPECT_EQ(watch.screenRect().origin(), origin + travel);
}

INSTANTIATE_TEST_SUITE_P(, DragWithoutAWindowManager,
                         testing::Values(ScaledDrag{"AtScaleOne", "1", false},
                                         ScaledDrag{"AtScaleOneAndAQuarter", "1.25", false},
                                         ScaledDrag{"AtScaleOneAndAHalf", "1.5", false},
                                         ScaledDrag{"MotionWithThePress", "1", true},
                                         ScaledDrag{"MotionWithThePressAtScaleOneAndAHalf", "1.5", true}),
                         [](const testing::TestParamInfo<ScaledDrag>& row) { return row.param.name; });

}  // namespace
}  // namespace reliability
