// On a Wayland session with QT_QPA_PLATFORM=xcb the program runs on X, through XWayland, and is shaped there
// as on any X server.

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <regex>
#include <string>

#include "harness/child_process.h"
#include "harness/scratch_directory.h"
#include "harness/wait.h"
#include "harness/window_shape.h"
#include "harness/x_connection.h"
#include "tests/desktop/stopwatch_layout.h"
#include "tests/reliability/stopwatch_process.h"

namespace reliability {
namespace {

constexpr const char* kSocket = "stopwatch-wayland";

bool OnPath(const std::string& program) {
  desktop::LaunchOptions options;
  options.command = {"sh", "-c", "command -v " + program};
  return desktop::ChildProcess(options).waitForExit(desktop::kProcessTimeout) == desktop::ExitStatus{true, 0};
}

StopwatchLaunch OnWaylandAskingForX11() {
  StopwatchLaunch launch;
  launch.environment["WAYLAND_DISPLAY"] = kSocket;
  launch.environment["QT_QPA_PLATFORM"] = "xcb";
  launch.windowTimeout = 40s;  // XWayland starts with the first X client
  return launch;
}

// Weston with no screen of its own, starting XWayland when the first X client connects.
class HeadlessWeston {
 public:
  explicit HeadlessWeston(const desktop::ScratchDirectory& scratch) : log_(scratch.file("weston.log")) {
    desktop::LaunchOptions options;
    options.command = {"weston",        "--backend=headless-backend.so",
                       "--xwayland",    "--socket=" + std::string(kSocket),
                       "--idle-time=0", "--log=" + log_};
    options.environment = {{"XDG_RUNTIME_DIR", scratch.path()},
                           {"DISPLAY", std::nullopt},
                           {"WAYLAND_DISPLAY", std::nullopt},
                           {"HOME", scratch.path()}};
    options.error_path = scratch.file("weston.stderr");
    process_ = std::make_unique<desktop::ChildProcess>(options);
    static const std::regex kListening("xserver listening on display (:[0-9]+)");
    desktop::WaitUntil([&] {
      std::smatch found;
      const std::string log = desktop::ReadTextFile(log_);
      if (std::regex_search(log, found, kListening)) xDisplay_ = found[1];
      return !xDisplay_.empty() || process_->poll();
    });
  }

  // The X display that XWayland serves, or empty if weston did not offer one.
  const std::string& xDisplay() const { return xDisplay_; }
  std::string log() const { return desktop::ReadTextFile(log_); }

 private:
  std::string log_;
  std::unique_ptr<desktop::ChildProcess> process_;
  std::string xDisplay_;
};

TEST(WaylandSession, ProgramAskedForX11ShowsAShapedWindowThroughXWayland) {
  if (!OnPath("weston") || !OnPath("Xwayland")) GTEST_SKIP() << "weston and xwayland are not installed";
  const desktop::ScratchDirectory scratch;
  const HeadlessWeston weston(scratch);
  ASSERT_FALSE(weston.xDisplay().empty()) << weston.log();

  StopwatchProcess watch(weston.xDisplay(), scratch, OnWaylandAskingForX11());
  const desktop::XConnection x(weston.xDisplay());
  ASSERT_TRUE(desktop::HasShapeExtension(x.get()));
  const desktop::PixelMask shape = desktop::BoundingShape(x.get(), watch.window(), layout::kWindowSize);
  EXPECT_TRUE(shape.contains(layout::kBody));
  EXPECT_TRUE(shape.contains(layout::kStartStop.centre()));
  EXPECT_FALSE(shape.contains(layout::kOutsideTopLeft)) << "the white corner is not cut out";
  EXPECT_FALSE(watch.process().poll().has_value()) << watch.errorOutput();
}

}  // namespace
}  // namespace reliability
