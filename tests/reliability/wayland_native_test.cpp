// On a Wayland session the program runs on the compositor itself: shaped to sight and to the mouse, moved
// by the compositor, and drawn for the output's scale. Each compositor is driven as a person would.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "harness/child_process.h"
#include "harness/scratch_directory.h"
#include "harness/wait.h"
#include "tests/desktop/stopwatch_layout.h"
#include "tests/reliability/display_scale.h"
#include "tests/reliability/skin_check.h"
#include "tests/reliability/wayland_desktops.h"

namespace reliability {
using namespace std::chrono_literals;
namespace {

using desktop::Point;
using desktop::Rect;

struct Row {
  Compositor compositor;
  int scale;
};

std::string RowName(const testing::TestParamInfo<Row>& info) {
  return Describe(info.param.compositor) + "_at_" + std::to_string(info.param.scale * 100);
}

// Where the drawing's non-white pixels lie in the window at a scale: what finds the window on the output.
Rect DrawingBounds(int percent) {
  const desktop::Image& skin = SkinAt(percent);
  int left = skin.width(), top = skin.height(), right = -1, bottom = -1;
  for (int y = 0; y < skin.height(); ++y)
    for (int x = 0; x < skin.width(); ++x)
      if (skin.at({x, y}) != desktop::kWhite) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  return {left, top, right - left + 1, bottom - top + 1};
}

class WaylandNative : public testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    if (const std::string missing = WhatIsMissing(GetParam().compositor); !missing.empty())
      GTEST_SKIP() << missing;
    desktop_ = StartWaylandDesktop(GetParam().compositor, GetParam().scale, scratch_);
    probe_ = std::make_unique<desktop::ChildProcess>(clientOptions({STOPWATCH_WAYLAND_PROBE}, "probe"));
    desktop_->parkPointer();
    ASSERT_TRUE(desktop::WaitUntil([&] { return !drawingAt(desktop_->capture()); }, 30s))
        << "the probe window did not fill the output; " << desktop_->log()
        << desktop::ReadTextFile(scratch_.file("probe.stderr"));
  }

  desktop::LaunchOptions clientOptions(std::vector<std::string> command, const std::string& name) const {
    desktop::LaunchOptions options;
    options.command = std::move(command);
    options.environment = {{"WAYLAND_DISPLAY", desktop_->socket()},
                           {"XDG_RUNTIME_DIR", scratch_.path()},
                           {"DISPLAY", std::nullopt},  // so only the compositor can show it
                           {"QT_QPA_PLATFORM", std::nullopt},
                           {"QT_SCALE_FACTOR", std::nullopt}};
    options.output_path = scratch_.file(name + ".stdout");
    options.error_path = scratch_.file(name + ".stderr");
    return options;
  }

  // Starts the program and waits for its window; where it opens is the compositor's choice.
  Point startStopwatch() {
    watch_ = std::make_unique<desktop::ChildProcess>(clientOptions({STOPWATCH_PROGRAM}, "stopwatch"));
    std::optional<Point> origin;
    desktop::WaitUntil([&] { return (origin = windowOrigin()).has_value() || watch_->poll(); }, 30s);
    if (!origin || watch_->poll()) throw std::runtime_error("no window; " + stopwatchErrors());
    return *origin;
  }
  std::string stopwatchErrors() const { return desktop::ReadTextFile(scratch_.file("stopwatch.stderr")); }
  int presses() const {
    const std::string out = desktop::ReadTextFile(scratch_.file("probe.stdout"));
    int count = 0;
    for (std::size_t at = out.find("press"); at != std::string::npos; at = out.find("press", at + 1)) ++count;
    return count;
  }

  int percent() const { return GetParam().scale * 100; }

  // The top-left of what shows over the probe, leaving out the parked cursor.
  std::optional<Point> drawingAt(const desktop::Image& shot) const {
    const Rect cursor = desktop_->parkedCursor();
    int left = shot.width(), top = shot.height();
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if (shot.at({x, y}) != desktop::kProbeColour && !cursor.contains({x, y}))
          left = std::min(left, x), top = std::min(top, y);
    if (left == shot.width()) return std::nullopt;
    return Point{left, top};
  }

  // Where the window's top-left is on the output, found from where its drawing shows over the probe.
  std::optional<Point> windowOrigin() {
    desktop_->parkPointer();
    const std::optional<Point> drawn = drawingAt(desktop_->capture());
    if (!drawn) return std::nullopt;
    const Rect drawing = DrawingBounds(percent());
    return Point{drawn->x - drawing.left, drawn->y - drawing.top};
  }

  // The window as the output shows it, once the texts are drawn; empty where it is not (wholly) on it.
  desktop::Image face(Point origin) {
    const DisplayScale scale{percent()};
    const Rect device = scale.toDevice(kFace);
    const desktop::Image shot = desktop_->capture();
    if (origin.x < 0 || origin.y < 0 || origin.x + device.width > shot.width() ||
        origin.y + device.height > shot.height())
      return {};
    return shot.crop({origin.x, origin.y, device.width, device.height});
  }

  Point at(Point origin, Point client) const { return origin + DisplayScale{percent()}.middleOf(client); }

  void click(Point output) {
    desktop_->parkPointer();
    desktop_->moveTo(output);
    desktop_->press();
    desktop_->release();
  }

  desktop::ScratchDirectory scratch_;
  std::unique_ptr<WaylandDesktop> desktop_;
  std::unique_ptr<desktop::ChildProcess> probe_;
  std::unique_ptr<desktop::ChildProcess> watch_;
};

// The window shows the stopwatch cut out of what is below it.
TEST_P(WaylandNative, ShowsShaped) {
  const Point origin = startStopwatch();
  EXPECT_TRUE(desktop::WaitUntil([&] {
    return ShowsSkin(face(origin), kFace, percent(), desktop::kProbeColour);
  })) << "the window is not the stopwatch cut out of the probe; "
      << stopwatchErrors();
  EXPECT_EQ(stopwatchErrors(), "");
}

// A click on white reaches the window below (which the compositor then raises over it).
using WaylandClickThrough = WaylandNative;
TEST_P(WaylandClickThrough, PassesClicksOnWhiteThrough) {
  const Point origin = startStopwatch();
  ASSERT_TRUE(
      desktop::WaitUntil([&] { return ShowsSkin(face(origin), kFace, percent(), desktop::kProbeColour); }));
  const int pressesBefore = presses();
  click(at(origin, layout::kOutsideTopLeft));
  EXPECT_TRUE(desktop::WaitUntil([&] { return presses() == pressesBefore + 1; }))
      << "the click on white did not reach the window below";
}

// A person's session with the window: it counts, stays on a tap, follows a drag and closes.
TEST_P(WaylandNative, CountsMovesAndCloses) {
  std::optional<Point> origin = startStopwatch();
  // The first click writes "Start" into the empty pusher, the second starts the count; the third stops it.
  const DisplayScale scale{percent()};
  const Rect ticks = scale.toDevice(layout::kTicks);
  click(at(*origin, layout::kStartStopSpots[0]));
  const desktop::Image ticksBefore = face(*origin).crop(ticks);
  click(at(*origin, layout::kStartStopSpots[1]));
  EXPECT_TRUE(desktop::WaitUntil([&] { return face(*origin).crop(ticks) != ticksBefore; }))
      << "start did not count; " << stopwatchErrors();
  click(at(*origin, layout::kStartStopSpots[0]));

  // A tap on the body leaves the window in place. (At scale 2 the press is on a whole surface pixel: kwin
  // ends a move that began at a half pixel one pixel up and left, tap or not.)
  click(*origin + Point{layout::kBody.x * GetParam().scale, layout::kBody.y * GetParam().scale});
  EXPECT_TRUE(desktop::HoldsThroughout([&] { return windowOrigin() == origin; }, 1s))
      << "a tap moved the window to " << windowOrigin().value_or(Point{-1, -1}) << " from " << *origin;

  // A drag moves it by the pointer's travel.
  const Point travel{6 * GetParam().scale * 5, 4 * GetParam().scale * 5};
  desktop_->parkPointer();
  Point pointer = *origin + Point{layout::kBody.x * GetParam().scale, layout::kBody.y * GetParam().scale};
  desktop_->moveTo(pointer);
  desktop_->press();
  desktop::WaitUntil([] { return false; }, 300ms);  // the compositor takes the pointer after the press
  for (int step = 0; step < 5; ++step) {
    desktop::WaitUntil([] { return false; }, 50ms);
    pointer = pointer + Point{travel.x / 5, travel.y / 5};
    desktop_->moveTo(pointer);
  }
  desktop_->release();
  const Point moved = *origin + travel;
  EXPECT_TRUE(desktop::WaitUntil([&] { return windowOrigin() == moved; }))
      << "the window is at " << windowOrigin().value_or(Point{-1, -1}) << ", not " << moved;
  origin = windowOrigin();

  click(at(*origin, layout::kClose.centre()));
  EXPECT_EQ(watch_->waitForExit(desktop::kProcessTimeout), (desktop::ExitStatus{true, 0}))
      << stopwatchErrors();
  EXPECT_EQ(stopwatchErrors(), "") << "the program said something on the way";
}

// At an output scale of 2 the window is the 200 % drawing, pixel for pixel, not the 100 % one enlarged.
using WaylandScaledOutput = WaylandNative;
TEST_P(WaylandScaledOutput, IsDrawnForTheOutputsScale) {
  const Point origin = startStopwatch();
  EXPECT_TRUE(
      desktop::WaitUntil([&] { return ShowsSkin(face(origin), kFace, percent(), desktop::kProbeColour); }));
  EXPECT_GT(ShareOfMixedBlocks(face(origin)), 0.2) << "a doubling, not drawn anew";
}

const Row kRows[] = {{Compositor::kWeston, 1}, {Compositor::kWeston, 2}, {Compositor::kKwin, 1},
                     {Compositor::kKwin, 2},   {Compositor::kSway, 1},   {Compositor::kSway, 2}};
INSTANTIATE_TEST_SUITE_P(Compositors, WaylandNative, testing::ValuesIn(kRows), RowName);
INSTANTIATE_TEST_SUITE_P(Compositors, WaylandClickThrough, testing::ValuesIn(kRows), RowName);
const Row kScaledRows[] = {{Compositor::kWeston, 2}, {Compositor::kKwin, 2}, {Compositor::kSway, 2}};
INSTANTIATE_TEST_SUITE_P(Compositors, WaylandScaledOutput, testing::ValuesIn(kScaledRows), RowName);

}  // namespace
}  // namespace reliability
