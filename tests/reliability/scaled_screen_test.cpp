// On a scaled screen (QT_SCALE_FACTOR) the window is the 100 % window scaled in every respect: its size, the
// skin drawn anew for the scale, the shape cut to exactly its white pixels, the hot spots, the move and the
// digits in their boxes.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "harness/openbox.h"
#include "harness/pointer.h"
#include "harness/probe_window.h"
#include "harness/scratch_directory.h"
#include "harness/wait.h"
#include "harness/xvfb_server.h"
#include "resources/scaled_artwork.h"
#include "tests/desktop/stopwatch_layout.h"
#include "tests/reliability/display_scale.h"
#include "tests/reliability/skin_check.h"
#include "tests/reliability/stopwatch_process.h"

// After GoogleTest, whose names Xlib's macros would take.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace reliability {
namespace {

using desktop::kProbeColour;

struct Scale {
  const char* name;
  int percent;
  const char* factor;  // QT_SCALE_FACTOR
};

constexpr Scale kScales[] = {{"OneAndAQuarter", 125, "1.25"},
                             {"OneAndAHalf", 150, "1.5"},
                             {"OneAndThreeQuarters", 175, "1.75"},
                             {"Two", 200, "2"}};

std::string RowName(const testing::TestParamInfo<Scale>& info) {
  return info.param.name;
}

StopwatchLaunch Scaled(const Scale& scale) {
  StopwatchLaunch launch;
  launch.environment["QT_SCALE_FACTOR"] = scale.factor;
  launch.percent = scale.percent;
  return launch;
}

void PrintTo(const Scale& scale, std::ostream* out) {
  *out << scale.percent << " %";
}

class ScaledScreen : public testing::TestWithParam<Scale> {
 protected:
  explicit ScaledScreen(bool windowManager = false) : server_(scratch_.file("xvfb.log")) {
    if (windowManager) windowManager_.emplace(server_.display(), scratch_);
    probe_.emplace(server_.display(),
                   desktop::Rect{0, 0, desktop::kScreenSize.width, desktop::kScreenSize.height},
                   kProbeColour);
  }

  StopwatchProcess& launch() {
    watch_.emplace(server_.display(), scratch_, Scaled(GetParam()));
    return *watch_;
  }
  DisplayScale scale() const { return {GetParam().percent}; }

  desktop::ScratchDirectory scratch_;
  desktop::XvfbServer server_;
  std::optional<desktop::Openbox> windowManager_;
  std::optional<desktop::ProbeWindow> probe_;
  std::optional<StopwatchProcess> watch_;
  desktop::Pointer pointer_{server_.display()};
};

TEST_P(ScaledScreen, WindowIsTheClientSizeScaled) {
  EXPECT_EQ(launch().screenRect().size(), scale().toDevice(layout::kWindowSize));
}

TEST_P(ScaledScreen, ShowsTheSkinDrawnForTheScaleCutToExactlyItsWhitePixels) {
  StopwatchProcess& watch = launch();
  const bool shown = desktop::WaitUntil(
      [&] { return ShowsSkin(watch.capture(kFace), kFace, GetParam().percent, kProbeColour); });
  if (!shown) desktop::WritePpm(watch.capture(kFace), scratch_.file("scaled-screen.ppm"));
  EXPECT_TRUE(shown) << "outside the text boxes, some pixel is not the skin drawn for " << GetParam().percent
                     << " %, or a white pixel is not cut out, or a drawn one is";
}

TEST_P(ScaledScreen, VisibleAreaIsTheUnscaledAreaTimesTheScaleSquared) {
  StopwatchProcess& watch = launch();
  ASSERT_TRUE(watch.waitUntilPainted());
  const desktop::Image shot = watch.capture(kFace);
  EXPECT_EQ(CountPixels(shot, desktop::kWhite, true), 0) << "white pixels show";

  const double unscaled = CountPixels(SkinPicture().crop(kFace), desktop::kWhite, false);
  const double expected = unscaled * GetParam().percent * GetParam().percent / 10000.0;
  EXPECT_NEAR(CountPixels(shot, kProbeColour, false), expected, expected * 0.03);
}

TEST_P(ScaledScreen, HotSpotsAnswerAtTheirScaledPlaces) {
  StopwatchProcess& watch = launch();
  ASSERT_TRUE(watch.waitUntilPainted());
  const desktop::Image zeros = watch.capture(layout::kDisplayPanel);
  watch.click(pointer_, layout::kStartStop);  // the first click shows "Start", the second runs
  watch.clickStartStop(pointer_);             // away from the centre, so that the two make no double click
  EXPECT_TRUE(watch.waitForChange(layout::kTicks)) << "start does not run the count";

  watch.clickStartStop(pointer_);
  ASSERT_TRUE(watch.catchUp());
  watch.click(pointer_, layout::kReset);
  EXPECT_TRUE(desktop::WaitUntil([&] { return watch.capture(layout::kDisplayPanel) == zeros; }))
      << "reset does not bring the displays back to zero";

  watch.click(pointer_, layout::kClose);
  const auto status = watch.process().waitForExit(desktop::kProcessTimeout);
  ASSERT_TRUE(status.has_value()) << "close does not end the program";
  EXPECT_EQ(*status, (desktop::ExitStatus{true, 0})) << desktop::Describe(*status);
}

struct ShownCursor {
  int size = 0;
  desktop::Point hotSpot;
  friend bool operator==(const ShownCursor&, const ShownCursor&) = default;
};

std::ostream& operator<<(std::ostream& out, const ShownCursor& cursor) {
  return out << cursor.size << " px, hot spot " << cursor.hotSpot;
}

ShownCursor CursorOnScreen(Display* display) {
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (!image) return {};
  const ShownCursor shown{image->width, {image->xhot, image->yhot}};
  XFree(image);
  return shown;
}

TEST_P(ScaledScreen, HotSpotsShowTheirCursorsAtTheSystemSizeForTheScale) {
  StopwatchProcess& watch = launch();
  ASSERT_TRUE(watch.waitUntilPainted());
  Display* display = XOpenDisplay(server_.display().c_str());
  ASSERT_NE(display, nullptr);
  const int size = 32 * GetParam().percent / 100;
  for (const forms::LabelSpec& row : app::kLabelTable) {
    if (row.cursor.isDefault()) continue;
    SCOPED_TRACE(row.cursor.image);
    ShownCursor expected{size, {}};
    for (const auto& spot : scaled_artwork::kCursorHotSpots)
      if (spot.name == row.cursor.image && spot.size == size) expected.hotSpot = {spot.x, spot.y};
    pointer_.moveTo(watch.centreOf({row.box.left, row.box.top, row.box.width, row.box.height}));
    EXPECT_TRUE(desktop::WaitUntil([&] { return CursorOnScreen(display) == expected; }))
        << "shows " << CursorOnScreen(display) << ", not " << expected;
  }
  XCloseDisplay(display);
}

TEST_P(ScaledScreen, DigitsStayInTheirBoxesWhileCounting) {
  StopwatchProcess& watch = launch();
  ASSERT_TRUE(watch.waitUntilPainted());
  const desktop::Image& skin = SkinAt(GetParam().percent);
  for (const desktop::Rect& box : {layout::kMinutes, layout::kSeconds, layout::kTicks})
    EXPECT_NE(watch.capture(box), skin.crop(scale().toDevice(box))) << "no digit drawn in the box at " << box;

  watch.clickStartStop(pointer_);
  watch.clickStartStop(pointer_);
  for (int change = 0; change < 5; ++change) {
    ASSERT_TRUE(watch.waitForChange(layout::kTicks)) << "the count does not run";
    EXPECT_TRUE(ShowsSkin(watch.capture(layout::kDisplayPanel), layout::kDisplayPanel, GetParam().percent))
        << "a digit reaches out of its box";
  }
}

class ScaledScreenUnderAWindowManager : public ScaledScreen {
 protected:
  ScaledScreenUnderAWindowManager() : ScaledScreen(/*windowManager=*/true) {}
};

TEST_P(ScaledScreenUnderAWindowManager, BodyDragMovesTheWindowExactlyWithThePointer) {
  StopwatchProcess& watch = launch();
  ASSERT_TRUE(watch.waitUntilPainted());
  const desktop::Point before = watch.screenRect().origin();
  const desktop::Point grab = watch.onScreen(layout::kBody);
  // Odd device pixels, no whole number of client pixels at 150 or 200 %; short of the screen edges, where the
  // window manager holds a window back.
  const desktop::Point drag{-73, 11};
  pointer_.moveTo(grab);
  pointer_.press(desktop::Button::kLeft);
  for (int step = 1; step <= 4; ++step)
    pointer_.moveTo(grab + desktop::Point{drag.x * step / 4, drag.y * step / 4});
  EXPECT_TRUE(desktop::WaitUntil([&] { return watch.screenRect().origin() == before + drag; }))
      << "the window is at " << watch.screenRect().origin() << ", not at " << before + drag;
  pointer_.release(desktop::Button::kLeft);
}

// The block count needs a whole scale.
class WholeScaledScreen : public ScaledScreen {};

TEST_P(WholeScaledScreen, IsDrawnAnewNotEnlarged) {
  StopwatchProcess& watch = launch();
  ASSERT_TRUE(watch.waitUntilPainted());
  // A doubled 100 % skin has only the digits' edges mixed; the drawing at 200 % has detail in most blocks.
  EXPECT_GT(ShareOfMixedBlocks(watch.capture(kFace)), 0.2);
}

INSTANTIATE_TEST_SUITE_P(Scaled, ScaledScreen, testing::ValuesIn(kScales), RowName);
INSTANTIATE_TEST_SUITE_P(Scaled, WholeScaledScreen, testing::Values(kScales[3]), RowName);
INSTANTIATE_TEST_SUITE_P(Scaled, ScaledScreenUnderAWindowManager, testing::ValuesIn(kScales), RowName);

}  // namespace
}  // namespace reliability
