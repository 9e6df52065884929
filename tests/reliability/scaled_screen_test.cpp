// On a screen scaled by two, the window is twice as big in device pixels, the skin is drawn pixel-sharp at
// that size, and the shape and the hot spots lie where the drawing puts them.

#include <gtest/gtest.h>

#include "harness/pointer.h"
#include "harness/probe_window.h"
#include "harness/scratch_directory.h"
#include "harness/wait.h"
#include "harness/xvfb_server.h"
#include "tests/reliability/skin_check.h"
#include "tests/desktop/stopwatch_layout.h"
#include "tests/reliability/stopwatch_process.h"

namespace reliability {
namespace {

constexpr int kScale = 2;
constexpr desktop::Rgb kProbeColour{255, 0, 255};  // a colour the skin does not use

StopwatchLaunch Scaled() {
  StopwatchLaunch launch;
  launch.environment["QT_SCALE_FACTOR"] = std::to_string(kScale);
  launch.scale = kScale;
  return launch;
}

class ScaledScreen : public testing::Test {
 protected:
  ScaledScreen()
      : server_(scratch_.file("xvfb.log")),
        probe_(server_.display(), {0, 0, desktop::kScreenSize.width, desktop::kScreenSize.height},
               kProbeColour),
        watch_(server_.display(), scratch_, Scaled()),
        pointer_(server_.display()) {}

  desktop::ScratchDirectory scratch_;
  desktop::XvfbServer server_;
  desktop::ProbeWindow probe_;
  StopwatchProcess watch_;
  desktop::Pointer pointer_;
};

TEST_F(ScaledScreen, WindowIsTwiceTheSizeInDevicePixels) {
  EXPECT_EQ(watch_.screenRect().size(),
            (desktop::Size{layout::kWindowSize.width * kScale, layout::kWindowSize.height * kScale}));
}

TEST_F(ScaledScreen, SkinIsDrawnSharpAndCutOutAtTheScale) {
  const desktop::Rect face{0, 0, layout::kWindowSize.width, layout::kWindowSize.height};
  const bool sharp =
      desktop::WaitUntil([&] { return ShowsSkin(watch_.capture(face), face, kScale, kProbeColour); });
  if (!sharp) desktop::WritePpm(watch_.capture(face), "scaled-screen.ppm");  // kept for a look
  EXPECT_TRUE(sharp) << "outside the text boxes, some skin pixel is not one " << kScale << "x" << kScale
                     << " block of its colour, or the cut-out does not show the window beneath";
}

TEST_F(ScaledScreen, WhitePixelPassesClicksThrough) {
  const desktop::Point at = watch_.onScreen(layout::kOutsideTopLeft);
  pointer_.click(at);
  EXPECT_TRUE(probe_.waitForPressAt(at).has_value()) << "the press did not reach the window beneath";
}

TEST_F(ScaledScreen, HotSpotsAnswerAtTheirCentres) {
  ASSERT_TRUE(watch_.waitUntilPainted());
  const desktop::Image zeros = watch_.capture(layout::kDisplayPanel);
  watch_.click(pointer_, layout::kStartStop);  // the first click stops, the second runs
  watch_.clickStartStop(pointer_);        // away from the centre, so that the two make no double click
  EXPECT_TRUE(watch_.waitForChange(layout::kTicks)) << "start does not run the count";

  watch_.clickStartStop(pointer_);
  ASSERT_TRUE(watch_.catchUp());
  watch_.click(pointer_, layout::kReset);
  EXPECT_TRUE(desktop::WaitUntil([&] { return watch_.capture(layout::kDisplayPanel) == zeros; }))
      << "reset does not bring the displays back to zero";

  watch_.click(pointer_, layout::kClose);
  const auto status = watch_.process().waitForExit(desktop::kProcessTimeout);
  ASSERT_TRUE(status.has_value()) << "close does not end the program";
  EXPECT_EQ(*status, (desktop::ExitStatus{true, 0})) << desktop::Describe(*status);
}

}  // namespace
}  // namespace reliability
