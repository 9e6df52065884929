// On every colour depth an X server offers, the window shows the skin's colours; where Qt cannot draw on a
// depth at all, the program says so in one line and ends with status 1 (rather than a black silhouette and
// a warning on every paint).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "harness/child_process.h"
#include "harness/program_message.h"
#include "harness/scratch_directory.h"
#include "harness/wait.h"
#include "harness/xvfb_server.h"
#include "tests/desktop/stopwatch_layout.h"
#include "tests/reliability/skin_check.h"
#include "tests/reliability/stopwatch_process.h"

namespace reliability {
namespace {

constexpr int kTolerance = 8;  // a channel of fewer than 8 bits shows the skin's colour rounded

struct Depth {
  const char* name;
  int bits;
  bool drawable;
};

std::vector<std::string> ScreenOfDepth(int bits) {
  return {"-screen", "0",
          std::to_string(desktop::kScreenSize.width) + "x" + std::to_string(desktop::kScreenSize.height) +
              "x" + std::to_string(bits)};
}

// Whether the shot of the display panel shows the skin's colours there, within the depth's rounding.
bool ShowsSkinColours(const desktop::Image& shot) {
  for (int y = 0; y < layout::kDisplayPanel.height; ++y)
    for (int x = 0; x < layout::kDisplayPanel.width; ++x) {
      const desktop::Point client{layout::kDisplayPanel.left + x, layout::kDisplayPanel.top + y};
      if (layout::InAnyBox(client)) continue;
      const desktop::Rgb want = SkinPicture().at(client), got = shot.at({x, y});
      if (std::abs(want.red - got.red) > kTolerance || std::abs(want.green - got.green) > kTolerance ||
          std::abs(want.blue - got.blue) > kTolerance)
        return false;
    }
  return true;
}

class DisplayDepth : public testing::TestWithParam<Depth> {};

TEST_P(DisplayDepth, ShowsTheSkinOrSaysOnceThatItCannot) {
  const Depth& depth = GetParam();
  const desktop::ScratchDirectory scratch;
  const desktop::XvfbServer server(scratch.file("xvfb.log"), ScreenOfDepth(depth.bits));

  if (!depth.drawable) {
    desktop::LaunchOptions options;
    options.command = {STOPWATCH_PROGRAM};
    options.environment = {{"DISPLAY", server.display()}, {"XDG_RUNTIME_DIR", scratch.path()}};
    options.error_path = scratch.file("stderr");
    desktop::ChildProcess program(options);
    const auto status = program.waitForExit(desktop::kProcessTimeout);
    ASSERT_TRUE(status) << "the program runs on a display it cannot draw on";
    EXPECT_EQ(*status, (desktop::ExitStatus{true, 1})) << desktop::Describe(*status);
    const std::string said = desktop::ReadTextFile(options.error_path);
    // Qt's own warnings of the failed trial go first, as Qt wrote them; the program's one line ends it.
    EXPECT_TRUE(desktop::IsOneMessageLine(desktop::LastLine(said))) << said.substr(0, 2000);
    return;
  }

  StopwatchProcess watch(server.display(), scratch);
  ASSERT_TRUE(watch.catchUp());
  EXPECT_TRUE(desktop::WaitUntil([&] { return ShowsSkinColours(watch.capture(layout::kDisplayPanel)); }))
      << "the display panel does not show the skin's colours";
  EXPECT_EQ(watch.errorOutput(), "");
}

INSTANTIATE_TEST_SUITE_P(DepthTable, DisplayDepth,
                         testing::Values(Depth{"ColourMapOf8Bits", 8, false},
                                         Depth{"TrueColour15Bits", 15, true},
                                         Depth{"TrueColour16Bits", 16, true},
                                         Depth{"TrueColour24Bits", 24, true},
                                         Depth{"TrueColour30Bits", 30, true}),
                         [](const testing::TestParamInfo<Depth>& row) { return row.param.name; });

}  // namespace
}  // namespace reliability
