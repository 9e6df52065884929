// The window's shape: white is not part of the window, for sight or for clicks.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "box_looks.h"
#include "harness/stopwatch_session.h"
#include "harness/wait.h"
#include "row_names.h"
#include "skin_picture.h"
#include "stopwatch_layout.h"

namespace {

using namespace desktop;

bool InACounter(Point p) {
  for (const Rect& counter : layout::kCounters)
    if (counter.contains(p)) return true;
  return false;
}

// Where the window's region and the pixels expected in it disagree, outside the counters, whose digits
// change with time; empty where they agree.
std::string RegionDifferences(const PixelMask& region, const std::function<bool(Point)>& expected) {
  std::ostringstream out;
  int count = 0;
  for (int y = 0; y < layout::kWindowSize.height; ++y)
    for (int x = 0; x < layout::kWindowSize.width; ++x) {
      const Point p{x, y};
      if (InACounter(p) || region.contains(p) == expected(p)) continue;
      if (count++ < 5) out << " " << p << (expected(p) ? " left out" : " included");
    }
  if (count) out << " (" << count << " pixels in all)";
  return out.str();
}

TEST(Shape, IsThePicturesNonWhitePixels) {
  StopwatchSession session;
  session.launch();
  const auto body = [](Point p) { return !SkinIsWhiteAt(p); };
  std::string differences;
  EXPECT_TRUE(WaitUntil([&] { return (differences = RegionDifferences(session.shape(), body)).empty(); }))
      << "the window's region differs from the picture's non-white pixels at" << differences;
  // The digits draw over the body: nothing in a counter's box is left out.
  const PixelMask region = session.shape();
  for (const Rect& counter : layout::kCounters)
    for (int y = counter.top; y < counter.top + counter.height; ++y)
      for (int x = counter.left; x < counter.left + counter.width; ++x)
        if (body({x, y})) {
          EXPECT_TRUE(region.contains({x, y})) << Point{x, y} << " is left out";
        }
}

// A KDE session hands its colour scheme to Qt's platform theme; a high-contrast scheme's button text is
// white, the colour key itself. The digits are then drawn in the nearest grey off white instead of being cut
// out.
TEST(Shape, WhiteButtonTextOfAKdeHighContrastSchemeLeavesTheDigitsInTheWindow) {
  ScratchDirectory settings;
  std::ofstream(settings.file("kdeglobals"))
      << "[Colors:Button]\nBackgroundNormal=0,0,0\nForegroundNormal=255,255,255\n"
         "[Colors:Window]\nBackgroundNormal=0,0,0\nForegroundNormal=255,255,255\n"
         "[Colors:View]\nBackgroundNormal=0,0,0\nForegroundNormal=255,255,255\n"
         "[Colors:Selection]\nBackgroundNormal=0,255,255\nForegroundNormal=0,0,0\n";
  SessionOptions options;
  // Fonts whose digits' strokes cover whole pixels at this size (DejaVu's): a thinner face, such as Noto
  // Sans, that Tahoma falls to where it is installed, leaves none.
  options.program_environment = {{"XDG_CURRENT_DESKTOP", "KDE"},
                                 {"KDE_SESSION_VERSION", "5"},
                                 {"XDG_CONFIG_HOME", settings.path()},
                                 {"FONTCONFIG_FILE", STOPWATCH_LEAN_FONT_CONFIGURATION}};
  StopwatchSession session(options);
  session.launch();
  // Where a stroke covers a whole pixel, the pixel has the text's colour exactly.
  const auto everyDigitDrawnOffWhite = [&] {
    for (const Rect& counter : layout::kCounters) {
      const Image shown = session.capture(counter);
      int strokes = 0;
      for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) strokes += shown.at({x, y}) == Rgb{254, 254, 254};
      if (strokes == 0) return false;
    }
    return true;
  };
  EXPECT_TRUE(WaitUntil(everyDigitDrawnOffWhite)) << "the digits are drawn in 0xFEFEFE";
  const PixelMask region = session.shape();
  for (const Rect& counter : layout::kCounters)
    for (int y = counter.top; y < counter.top + counter.height; ++y)
      for (int x = counter.left; x < counter.left + counter.width; ++x)
        if (!SkinIsWhiteAt({x, y})) {
          EXPECT_TRUE(region.contains({x, y})) << Point{x, y} << " is cut out";
        }
}

// The same clicks on a server without SHAPE show every pixel the window draws, white ones too: the shaped
// window's region is to be exactly the non-white ones, whatever the start/stop button's word covers.
TEST(Shape, FollowsTheTextOnTheStartStopButton) {
  StopwatchSession shaped;
  shaped.launch();
  StopwatchSession unshaped(WithoutShapeExtension());
  unshaped.launch();
  const auto expect_same = [&](const char* state) {
    std::string differences;
    EXPECT_TRUE(WaitUntil([&] {
      const Image drawn = unshaped.capture();
      const auto non_white = [&drawn](Point p) { return drawn.at(p) != kWhite; };
      return (differences = RegionDifferences(shaped.shape(), non_white)).empty();
    })) << state
        << ", the region differs from the window's non-white pixels at" << differences;
  };

  expect_same("at launch");
  const struct {
    const char* state;
    Point spot;
  } clicks[] = {{"showing Start", layout::kStartStopSpots[0]}, {"showing Stop", layout::kStartStopSpots[1]}};
  for (const auto& click : clicks) {
    for (StopwatchSession* session : {&shaped, &unshaped}) {
      const Image before = session->capture(layout::kStartStop);
      session->click(click.spot);
      ASSERT_TRUE(WaitForChange(*session, layout::kStartStop, before))
          << "the click on start/stop did nothing";
    }
    expect_same(click.state);
  }
}

struct ClickSpot {
  const char* name;
  Point at;
  bool passes_through;
};

class ClickThrough : public testing::TestWithParam<ClickSpot> {};

// Whether a click lands on the probe underneath: a second click on the probe, well away from the window,
// marks the end of whatever the first one caused.
TEST_P(ClickThrough, ReachesTheWindowBelowOnlyOnWhite) {
  const ClickSpot& spot = GetParam();
  ASSERT_EQ(SkinIsWhiteAt(spot.at), spot.passes_through) << "this spot is chosen wrongly for the picture";
  StopwatchSession session;
  session.launch();
  const Point target = session.toScreen(spot.at);
  const Point marker{5, 5};

  session.pointer().click(target);
  session.pointer().click(marker);
  const auto before_marker = session.probe().waitForPressAt(marker);
  ASSERT_TRUE(before_marker) << "the probe window never got the click at " << marker;
  if (spot.passes_through)
    EXPECT_EQ(*before_marker, (std::vector<ProbePress>{{target, 1}})) << "the click did not pass through";
  else
    EXPECT_TRUE(before_marker->empty()) << "the click passed through the window";
}

INSTANTIATE_TEST_SUITE_P(
    Shape, ClickThrough,
    testing::Values(ClickSpot{"OutsideTopLeft", layout::kOutsideTopLeft, true},
                    ClickSpot{"OutsideRight", layout::kOutsideRight, true},
                    ClickSpot{"Body", layout::kBody, false},
                    ClickSpot{"OtherBody", layout::kOtherBody, false},
                    ClickSpot{"StartStopTopRow", {228, 112}, true},
                    ClickSpot{"StartStopCentre", layout::kStartStop.centre(), false},
                    ClickSpot{"ResetUpperLeftCorner", {160, 144}, true},
                    ClickSpot{"ResetCentre", layout::kReset.centre(), false},
                    ClickSpot{"CloseUpperRightCorner", {304, 128}, true},
                    // The picture's close lever is opaque in the box's own corner; white starts left of it.
                    ClickSpot{"CloseLowerLeftCorner", {287, 136}, true},
                    ClickSpot{"CloseCentre", layout::kClose.centre(), false}),
    RowName());

}  // namespace
