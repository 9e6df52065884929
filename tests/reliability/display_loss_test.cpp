// The X server goes away under the running program: it ends by itself, with a failure status and a word
// on stderr, rather than hanging or dumping core.

#include <gtest/gtest.h>
#include <signal.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "harness/pointer.h"
#include "harness/program_message.h"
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

struct LossCase {
  const char* name;
  bool counting;  // whether the timer runs, painting every tick, when the display goes
};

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

  const pid_t serverPid = ServerPid();
  ASSERT_GT(serverPid, 0);
  watch.disconnect();  // Xlib would end this test too when the server goes
  ASSERT_EQ(kill(serverPid, SIGKILL), 0);

  const auto status = watch.process().waitForExit(kExitBound);
  ASSERT_TRUE(status.has_value()) << "the program still runs without its display";
  EXPECT_TRUE(status->exited) << "ended by " << desktop::Describe(*status);
  EXPECT_NE(status->code, 0);
  const std::string said = watch.errorOutput();
  EXPECT_TRUE(desktop::IsOneMessageLine(said)) << said;
}

INSTANTIATE_TEST_SUITE_P(LossTable, DisplayLoss,
                         testing::Values(LossCase{"WhileCounting", true}, LossCase{"WhileIdle", false}),
                         [](const testing::TestParamInfo<LossCase>& row) { return row.param.name; });

}  // namespace
}  // namespace reliability
