// On a Wayland session whose compositor cannot show the shaped window, the program says why in one line and
// runs on X through XWayland instead, shaped as on any X server; asked for X11, it runs there and says
// nothing. Without the fallback the program would start its Wayland platform on such a compositor: with no
// xdg-shell it has no top level to show, and with no compositor at all it cannot start, so no window would
// reach the X display. The compositor here is a small fake that offers surfaces and shared memory but no xdg-shell.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "harness/child_process.h"
#include "harness/scratch_directory.h"
#include "harness/wait.h"
#include "harness/window_shape.h"
#include "harness/x_connection.h"
#include "harness/xvfb_server.h"
#include "tests/desktop/row_names.h"
#include "tests/desktop/stopwatch_layout.h"
#include "tests/reliability/stopwatch_process.h"

namespace reliability {
namespace {

constexpr const char* kLackingSocket = "lacking-wayland";

// The fake compositor, listening in the scratch directory, which is the program's runtime folder.
class LackingCompositor {
 public:
  explicit LackingCompositor(const desktop::ScratchDirectory& scratch)
      : output_(scratch.file("compositor.out")) {
    desktop::LaunchOptions options;
    options.command = {STOPWATCH_LACKING_COMPOSITOR, kLackingSocket};
    options.environment = {{"XDG_RUNTIME_DIR", scratch.path()}};
    options.output_path = output_;
    options.error_path = scratch.file("compositor.stderr");
    process_ = std::make_unique<desktop::ChildProcess>(options);
    desktop::WaitUntil([&] { return ready() || process_->poll(); });
  }
  bool ready() const { return desktop::ReadTextFile(output_) == "ready\n"; }

 private:
  std::string output_;
  std::unique_ptr<desktop::ChildProcess> process_;
};

struct Row {
  std::string name;
  bool compositorRuns;  // the fake compositor listens on kLackingSocket
  std::string waylandDisplay;
  std::optional<std::string> qpaPlatform;
  std::string errorOutput;  // everything the program writes to stderr
};

const Row kRows[] = {
    {"CompositorWithoutXdgShell", true, kLackingSocket, std::nullopt,
     "split-second: the Wayland compositor offers no xdg_wm_base, which the shaped window needs: "
     "running through XWayland\n"},
    {"NoCompositorOnTheSocket", false, "no-compositor-here", std::nullopt,
     "split-second: cannot connect to the Wayland compositor \"no-compositor-here\": running through "
     "XWayland\n"},
    // The same compositor as the first row: only the asked-for platform keeps the program from probing it.
    {"AskedForX11", true, kLackingSocket, "xcb", ""},
};

class WaylandFallback : public testing::TestWithParam<Row> {};

TEST_P(WaylandFallback, ShowsTheShapedWindowOnXAndSaysWhyOnce) {
  const Row& row = GetParam();
  const desktop::ScratchDirectory scratch;
  const desktop::XvfbServer server(scratch.file("xvfb.log"));
  std::optional<LackingCompositor> compositor;
  if (row.compositorRuns) {
    compositor.emplace(scratch);
    ASSERT_TRUE(compositor->ready()) << desktop::ReadTextFile(scratch.file("compositor.stderr"));
  }

  StopwatchLaunch launch;
  launch.environment["WAYLAND_DISPLAY"] = row.waylandDisplay;
  launch.environment["QT_QPA_PLATFORM"] = row.qpaPlatform;
  StopwatchProcess watch(server.display(), scratch, launch);
  ASSERT_TRUE(watch.waitUntilPainted()) << watch.errorOutput();
  const desktop::XConnection x(server.display());
  const desktop::PixelMask shape = desktop::BoundingShape(x.get(), watch.window(), layout::kWindowSize);
  EXPECT_TRUE(shape.contains(layout::kBody));
  EXPECT_TRUE(shape.contains(layout::kStartStop.centre()));
  EXPECT_FALSE(shape.contains(layout::kOutsideTopLeft)) << "the white corner is not cut out";
  ASSERT_TRUE(watch.catchUp());
  EXPECT_EQ(watch.errorOutput(), row.errorOutput);
  EXPECT_FALSE(watch.process().poll().has_value());
}

INSTANTIATE_TEST_SUITE_P(Sessions, WaylandFallback, testing::ValuesIn(kRows), RowName());

}  // namespace
}  // namespace reliability
