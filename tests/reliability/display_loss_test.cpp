// The X server goes away under the running program, or closes its connection (xkill): it ends by itself,
// with a failure status and a line on stderr that says which, rather than hanging or dumping core.

#include <gtest/gtest.h>
#include <signal.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "harness/pointer.h"
#include "harness/scratch_directory.h"
#include "harness/xvfb_server.h"
#include "tests/desktop/stopwatch_layout.h"
#include "tests/reliability/stopwatch_process.h"

namespace reliability {
namespace {

constexpr auto kExitBound = 30s;  // generous: the program only has to notice and leave

// The X server that this test started: its child named Xvfb.
pid_t ServerPid() {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    pid_t pid = 0, parent = 0;
    std::string name;
    char state = 0;
    if (stat >> pid >> name >> state >> parent && name == "(Xvfb)" && parent == getpid()) return pid;
  }
  return 0;
}

enum class Loss {
  kServerDies,        // the X server is killed
  kConnectionClosed,  // the server closes the program's connection, as xkill has it do
};

struct LossCase {
  const char* name;
  bool counting;  // whether the timer runs, painting every tick, when the display goes
  Loss loss;
  const char* line;
};

constexpr char kLost[] = "split-second: lost the X display";
constexpr char kClosed[] = "split-second: the X server closed this program's connection";

class DisplayLoss : public testing::TestWithParam<LossCase> {};

TEST_P(DisplayLoss, ProgramExitsWithFailureAndOneLineOnStderr) {
  const desktop::ScratchDirectory scratch;
  const desktop::XvfbServer server(scratch.file("xvfb.log"));
  StopwatchProcess watch(server.display(), scratch);
  ASSERT_TRUE(watch.waitUntilPainted());
  if (GetParam().counting) {
    desktop::Pointer pointer(server.display());
    watch.clickStartStop(pointer);
    watch.clickStartStop(pointer);
    ASSERT_TRUE(watch.waitForChange(layout::kTicks));
  }

  if (GetParam().loss == Loss::kServerDies) {
    const pid_t serverPid = ServerPid();
    ASSERT_GT(serverPid, 0);
    watch.disconnect();  // Xlib would end this test too when the server goes
    ASSERT_EQ(kill(serverPid, SIGKILL), 0);
  } else {
    const std::string xkill = "DISPLAY=" + server.display() + " xkill -id " + std::to_string(watch.window());
    ASSERT_EQ(std::system((xkill + " >/dev/null").c_str()), 0) << xkill;
  }

  const auto status = watch.process().waitForExit(kExitBound);
  ASSERT_TRUE(status.has_value()) << "the program still runs without its display";
  EXPECT_TRUE(status->exited) << "ended by " << desktop::Describe(*status);
  EXPECT_EQ(status->code, 1);
  EXPECT_EQ(watch.errorOutput(), std::string(GetParam().line) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    LossTable, DisplayLoss,
    testing::Values(LossCase{"WhileCounting", true, Loss::kServerDies, kLost},
                    LossCase{"WhileIdle", false, Loss::kServerDies, kLost},
                    LossCase{"ConnectionClosedWhileCounting", true, Loss::kConnectionClosed, kClosed},
                    LossCase{"ConnectionClosedWhileIdle", false, Loss::kConnectionClosed, kClosed}),
    [](const testing::TestParamInfo<LossCase>& row) { return row.param.name; });

}  // namespace
}  // namespace reliability
