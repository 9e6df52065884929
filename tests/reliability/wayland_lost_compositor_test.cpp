// The program on its own Wayland platform, with a session bus as a desktop has (so Qt's AT-SPI bridge
// starts), ends with one line that names the cause and status 1 when its compositor goes away under it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "harness/child_process.h"
#include "harness/scratch_directory.h"
#include "harness/wait.h"
#include "tests/desktop/row_names.h"
#include "tests/reliability/stopwatch_process.h"
#include "tests/reliability/wayland_desktops.h"

namespace reliability {
namespace {

// A session bus of its own, whose address it writes where the test reads it.
class SessionBus {
 public:
  // The trailing newline marks the address as completely written, so the wait does not end on half
  // of it. A daemon that exits early ends the wait too; the address is then read back empty if it
  // printed nothing.
  explicit SessionBus(const desktop::ScratchDirectory& scratch) : address_(scratch.file("bus.address")) {
    desktop::LaunchOptions options;
    // With --nofork the daemon stays the child that process_ holds, so poll() tells of the daemon
    // itself; descriptor 1 is the stdout redirected to the file.
    options.command = {"dbus-daemon", "--session", "--nofork", "--print-address=1"};
    options.output_path = address_;
    options.error_path = scratch.file("bus.stderr");
    process_ = std::make_unique<desktop::ChildProcess>(options);
    desktop::WaitUntil([&] { return desktop::ReadTextFile(address_).ends_with('\n') || process_->poll(); });
  }
  std::string address() const {
    std::string text = desktop::ReadTextFile(address_);
    if (!text.empty()) text.pop_back();
    return text;
  }

 private:
  // The path of the file that holds the address, not the address itself.
  std::string address_;
  std::unique_ptr<desktop::ChildProcess> process_;
};

struct Row {
  std::string name;
  Compositor compositor;
};

class WaylandLostCompositor : public testing::TestWithParam<Row> {};

TEST_P(WaylandLostCompositor, EndsTheProgramWithOneLine) {
  if (const std::string missing = WhatIsMissing(GetParam().compositor); !missing.empty())
    GTEST_SKIP() << missing;
  const desktop::ScratchDirectory scratch;
  const SessionBus bus(scratch);
  ASSERT_FALSE(bus.address().empty()) << desktop::ReadTextFile(scratch.file("bus.stderr"));
  std::unique_ptr<WaylandDesktop> desktop = StartWaylandDesktop(GetParam().compositor, 100, scratch);
  // The reference picture is taken before the program starts and with the pointer parked, so that
  // later differences outside the cursor's area come from the window.
  desktop->parkPointer();
  const desktop::Image empty = desktop->capture();

  desktop::LaunchOptions options;
  options.command = {STOPWATCH_PROGRAM};
  // With DISPLAY unset there is no X display to run on instead, so the window can only show on
  // this compositor.
  options.environment = {{"WAYLAND_DISPLAY", desktop->socket()},
                         {"XDG_RUNTIME_DIR", scratch.path()},
                         {"DBUS_SESSION_BUS_ADDRESS", bus.address()},
                         {"DISPLAY", std::nullopt},
                         {"QT_QPA_PLATFORM", std::nullopt}};
  const std::string errors = scratch.file("stopwatch.stderr");
  options.error_path = errors;
  desktop::ChildProcess program(options);
  const desktop::Rect cursor = desktop->parkedCursor();
  // One changed pixel outside the parked cursor is enough: a blinking or redrawn cursor does not
  // count as the window.
  const auto shown = [&] {
    const desktop::Image now = desktop->capture();
    for (int y = 0; y < now.height(); ++y)
      for (int x = 0; x < now.width(); ++x)
        if (!cursor.contains({x, y}) && now.at({x, y}) != empty.at({x, y})) return true;
    return false;
  };
  // The wait also ends when the program exits, even with status 0, so the second poll() tells a
  // shown window from an early end.
  ASSERT_TRUE(desktop::WaitUntil([&] { return shown() || program.poll(); }) && !program.poll())
      << "the window did not show; " << desktop::ReadTextFile(errors);

  // The bus outlives this step, so the compositor is all the program loses.
  desktop.reset();  // the compositor ends
  EXPECT_EQ(program.waitForExit(desktop::kProcessTimeout), (desktop::ExitStatus{true, 1}));
  // The whole of stderr is compared, so an extra warning from Qt or a second report of the loss
  // fails the test too.
  EXPECT_EQ(desktop::ReadTextFile(errors), "split-second: lost the Wayland compositor\n");
}

INSTANTIATE_TEST_SUITE_P(Compositors, WaylandLostCompositor,
                         testing::Values(Row{"weston", Compositor::kWeston}, Row{"kwin", Compositor::kKwin}),
                         RowName());

}  // namespace
}  // namespace reliability
