// The Windows program under Wine on a display of 144 and 192 dpi (the prefix's LogPixels): with per-monitor
// awareness it is the 100 % window scaled in every respect, not the system's stretched copy of it.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/pointer.h"
#include "harness/probe_window.h"
#include "harness/scratch_directory.h"
#include "harness/wait.h"
#include "harness/xvfb_server.h"
#include "tests/desktop/stopwatch_layout.h"
#include "tests/reliability/display_scale.h"
#include "tests/reliability/skin_check.h"
#include "tests/reliability/stopwatch_process.h"

namespace reliability {
namespace {

using desktop::kProbeColour;

struct Dpi {
  const char* name;
  int dpi;
  int percent;
};

constexpr Dpi kDpis[] = {{"Dpi144", 144, 150}, {"Dpi192", 192, 200}};

void PrintTo(const Dpi& dpi, std::ostream* out) {
  *out << dpi.dpi << " dpi";
}

std::string RowName(const testing::TestParamInfo<Dpi>& info) {
  return info.param.name;
}

std::map<std::string, std::optional<std::string>> WineEnvironment(const Dpi& dpi) {
  return {{"WINEPREFIX", std::string(STOPWATCH_WINE_PREFIX) + "-" + std::to_string(dpi.dpi)},
          {"WINEDEBUG", "-all"},
          {"WINEDLLOVERRIDES", "mscoree,mshtml="}};  // no Mono or Gecko installer dialogs
}

class WineScaledDisplay : public testing::TestWithParam<Dpi> {
 protected:
  WineScaledDisplay() : server_(scratch_.file("xvfb.log")) {
    setLogPixels();
    probe_.emplace(server_.display(),
                   desktop::Rect{0, 0, desktop::kScreenSize.width, desktop::kScreenSize.height},
                   kProbeColour);
    StopwatchLaunch launch;
    launch.command = {"wine", STOPWATCH_WINDOWS_EXE};
    launch.environment = WineEnvironment(GetParam());
    launch.name = "wine";
    launch.percent = GetParam().percent;
    launch.windowTimeout = 180s;  // the first run sets the Wine prefix up
    watch_.emplace(server_.display(), scratch_, launch);
  }

  ~WineScaledDisplay() override {
    watch_.reset();
    endWineServer();
  }

  // The prefix's display dpi, as the Display settings of Windows write it. The prefix's Wine server and its
  // desktop process start afresh on this test's display: one left from a test before would still be tied to
  // that test's display, which is gone.
  void setLogPixels() {
    endWineServer();
    ASSERT_TRUE(runToEnd({"wine", "reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t",
                          "REG_DWORD", "/d", std::to_string(GetParam().dpi), "/f"}))
        << "wine reg add failed";
  }

  void endWineServer() {
    runToEnd({"wineserver", "-k"});
    runToEnd({"wineserver", "-w"});
  }

  bool runToEnd(const std::vector<std::string>& command) {
    desktop::LaunchOptions options;
    options.command = command;
    options.environment = WineEnvironment(GetParam());
    options.environment["DISPLAY"] = server_.display();
    options.error_path = scratch_.file("wine-tools.stderr");
    desktop::ChildProcess tool(options);
    const auto status = tool.waitForExit(180s);
    return status.has_value() && *status == (desktop::ExitStatus{true, 0});
  }

  DisplayScale scale() const { return {GetParam().percent}; }

  desktop::ScratchDirectory scratch_;
  desktop::XvfbServer server_;
  std::optional<desktop::ProbeWindow> probe_;
  std::optional<StopwatchProcess> watch_;
  desktop::Pointer pointer_{server_.display()};
};

TEST_P(WineScaledDisplay, ShowsTheSkinDrawnForTheScaleAtTheScaledSizeCutToItsWhitePixels) {
  EXPECT_EQ(watch_->screenRect().size(), scale().toDevice(layout::kWindowSize));
  const bool shown = desktop::WaitUntil(
      [&] { return ShowsSkin(watch_->capture(kFace), kFace, GetParam().percent, kProbeColour); });
  const desktop::Image shot = watch_->capture(kFace);
  if (!shown) desktop::WritePpm(shot, scratch_.file("wine-scaled.ppm"));
  EXPECT_TRUE(shown) << "outside the text boxes, some pixel is not the skin drawn for " << GetParam().percent
                     << " %, or a white pixel is not cut out, or a drawn one is";

  EXPECT_EQ(CountPixels(shot, desktop::kWhite, true), 0) << "white pixels show";
  const double unscaled = CountPixels(SkinPicture().crop(kFace), desktop::kWhite, false);
  const double expected = unscaled * GetParam().percent * GetParam().percent / 10000.0;
  EXPECT_NEAR(CountPixels(shot, kProbeColour, false), expected, expected * 0.03);
  if (GetParam().percent == 200) {
    EXPECT_GT(ShareOfMixedBlocks(shot), 0.2) << "a doubling, not drawn anew";
  }
}

TEST_P(WineScaledDisplay, HotSpotsAnswerAtTheirScaledPlacesAndDigitsStayInTheirBoxes) {
  ASSERT_TRUE(watch_->waitUntilPainted());
  const desktop::Image zeros = watch_->capture(layout::kDisplayPanel);
  const desktop::Image& skin = SkinAt(GetParam().percent);
  for (const desktop::Rect& box : {layout::kMinutes, layout::kSeconds, layout::kTicks})
    EXPECT_NE(watch_->capture(box), skin.crop(scale().toDevice(box)))
        << "no digit drawn in the box at " << box;

  watch_->clickStartStop(pointer_);  // the first click shows "Start", the second runs
  watch_->clickStartStop(pointer_);
  for (int change = 0; change < 3; ++change) {
    ASSERT_TRUE(watch_->waitForChange(layout::kTicks)) << "start does not run the count";
    EXPECT_TRUE(ShowsSkin(watch_->capture(layout::kDisplayPanel), layout::kDisplayPanel, GetParam().percent))
        << "a digit reaches out of its box";
  }
  watch_->clickStartStop(pointer_);
  ASSERT_TRUE(watch_->catchUp());
  watch_->click(pointer_, layout::kReset);
  EXPECT_TRUE(desktop::WaitUntil([&] { return watch_->capture(layout::kDisplayPanel) == zeros; }))
      << "reset does not bring the displays back to zero";

  watch_->click(pointer_, layout::kClose);
  const auto status = watch_->process().waitForExit(desktop::kProcessTimeout);
  ASSERT_TRUE(status.has_value()) << "close does not end the program";
  EXPECT_EQ(*status, (desktop::ExitStatus{true, 0})) << desktop::Describe(*status);
}

TEST_P(WineScaledDisplay, BodyDragMovesTheWindowExactlyWithThePointer) {
  ASSERT_TRUE(watch_->waitUntilPainted());
  const desktop::Point before = watch_->screenRect().origin();
  const desktop::Point grab = watch_->onScreen(layout::kBody);
  const desktop::Point drag{-73, 11};  // odd device pixels: no whole number of client pixels
  pointer_.moveTo(grab);
  pointer_.press(desktop::Button::kLeft);
  for (int step = 1; step <= 6; ++step)
    pointer_.moveTo(grab + desktop::Point{drag.x * step / 6, drag.y * step / 6});
  EXPECT_TRUE(desktop::WaitUntil([&] { return watch_->screenRect().origin() == before + drag; }))
      << "the window is at " << watch_->screenRect().origin() << ", not at " << before + drag;
  pointer_.release(desktop::Button::kLeft);
}

INSTANTIATE_TEST_SUITE_P(Scaled, WineScaledDisplay, testing::ValuesIn(kDpis), RowName);

}  // namespace
}  // namespace reliability
