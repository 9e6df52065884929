// Started as a shell, a service or a launcher may start it: with standard descriptors closed, where the C++
// library can start no thread, or under an address-space limit that leaves room. It shows the window and ends
// by its close pusher, status 0, each time.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "harness/pointer.h"
#include "harness/scratch_directory.h"
#include "harness/wait.h"
#include "harness/xvfb_server.h"
#include "tests/desktop/row_names.h"
#include "tests/desktop/stopwatch_layout.h"
#include "tests/reliability/stopwatch_process.h"

namespace reliability {
namespace {

struct OddStart {
  const char* name;
  const char* closing;  // the shell's redirections that close descriptors before the program starts
  bool runtimeFolder;   // false: XDG_RUNTIME_DIR unset, and Qt warns on stderr as it starts
  bool threadsRefused = false;
  int addressSpaceLimitKb = 0;  // `ulimit -v`; 0: none
};

class OddStartTest : public testing::TestWithParam<OddStart> {};

TEST_P(OddStartTest, ShowsTheWindowAndClosesByItsPusher) {
  const OddStart& row = GetParam();
  const desktop::ScratchDirectory scratch;
  const desktop::XvfbServer server(scratch.file("xvfb.log"));
  StopwatchLaunch launch;
  const std::string limit =
      row.addressSpaceLimitKb ? "ulimit -v " + std::to_string(row.addressSpaceLimitKb) + " && " : "";
  launch.command = {"sh", "-c", limit + "exec \"$0\" " + row.closing, STOPWATCH_PROGRAM};
  if (!row.runtimeFolder) launch.environment["XDG_RUNTIME_DIR"] = std::nullopt;
  if (row.threadsRefused) launch.environment["LD_PRELOAD"] = STOPWATCH_STANDARD_THREADS_REFUSED;
  StopwatchProcess watch(server.display(), scratch, launch);
  ASSERT_TRUE(watch.waitUntilPainted());

  // A closed standard descriptor is /dev/null by now, never a connection or file that took its number.
  for (int descriptor : {0, 1, 2}) {
    const std::string closed = std::to_string(descriptor) + (descriptor == 0 ? "<&-" : ">&-");
    if (std::string_view(row.closing).find(closed) == std::string_view::npos) continue;
    const std::string link =
        "/proc/" + std::to_string(watch.process().pid()) + "/fd/" + std::to_string(descriptor);
    std::error_code error;
    EXPECT_EQ(std::filesystem::read_symlink(link, error), "/dev/null")
        << "descriptor " << descriptor << ": " << (error ? error.message() : "");
  }

  desktop::Pointer pointer(server.display());
  watch.click(pointer, layout::kClose);
  const auto status = watch.process().waitForExit(desktop::kProcessTimeout);
  ASSERT_TRUE(status) << "the program is still running";
  EXPECT_EQ(*status, (desktop::ExitStatus{true, 0})) << desktop::Describe(*status);
}

INSTANTIATE_TEST_SUITE_P(, OddStartTest,
                         testing::Values(OddStart{"StderrClosed", "2>&-", true},
                                         OddStart{"StderrClosedNoRuntimeFolder", "2>&-", false},
                                         OddStart{"StdoutAndStderrClosed", "1>&- 2>&-", true},
                                         OddStart{"StdoutAndStderrClosedNoRuntimeFolder", "1>&- 2>&-", false},
                                         OddStart{"AllThreeClosed", "0<&- 1>&- 2>&-", true},
                                         OddStart{"AllThreeClosedNoRuntimeFolder", "0<&- 1>&- 2>&-", false},
                                         OddStart{"StdinClosed", "0<&-", true},
                                         OddStart{"NoStandardLibraryThreads", "", true, true},
                                         // Room for the start, and little more.
                                         OddStart{"AddressSpaceLimitWithRoom", "", true, false, 450'000}),
                         RowName());

}  // namespace
}  // namespace reliability
