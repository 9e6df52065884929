// The program as the only client of a freshly started X server, as on a bare session: every launch comes
// up. The test watches the screen through the server's framebuffer file, without connecting, so that the
// program stays the server's only client.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "harness/child_process.h"
#include "harness/scratch_directory.h"
#include "harness/wait.h"
#include "harness/xvfb_server.h"
#include "tests/reliability/stopwatch_process.h"

namespace reliability {
namespace {

constexpr int kLaunches = 40;

// Keeps every core busy while it lives, so that the program and the server start slowly and out of step.
class CpuLoad {
 public:
  CpuLoad() {
    for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
      threads_.emplace_back([this] {
        while (!stop_) {
        }
      });
  }
  ~CpuLoad() {
    stop_ = true;
    for (auto& thread : threads_) thread.join();
  }

 private:
  std::atomic<bool> stop_ = false;
  std::vector<std::thread> threads_;
};

TEST(LoneClient, EveryLaunchOnAFreshServerShowsTheWindow) {
  const CpuLoad load;
  for (int launch = 0; launch < kLaunches; ++launch) {
    SCOPED_TRACE("launch " + std::to_string(launch + 1));
    const desktop::ScratchDirectory scratch;
    const desktop::XvfbServer server(scratch.file("xvfb.log"), {"-fbdir", scratch.path()});
    const std::string framebuffer = scratch.file("Xvfb_screen0");
    const std::string bare = desktop::ReadTextFile(framebuffer);
    ASSERT_FALSE(bare.empty()) << "the server keeps no framebuffer file";

    desktop::LaunchOptions options;
    options.command = {STOPWATCH_PROGRAM};
    options.environment = {{"DISPLAY", server.display()},
                           {"XDG_RUNTIME_DIR", scratch.path()},
                           {"WAYLAND_DISPLAY", std::nullopt},
                           {"QT_QPA_PLATFORM", std::nullopt}};
    options.error_path = scratch.file("stderr");
    desktop::ChildProcess program(options);
    // Shown means drawn on the screen: the framebuffer is no longer the bare server's.
    const bool shown =
        desktop::WaitUntil([&] { return program.poll() || desktop::ReadTextFile(framebuffer) != bare; }) &&
        !program.poll();
    const auto ended = program.poll();
    ASSERT_TRUE(shown) << (ended ? "the program ended with " + desktop::Describe(*ended) : "no window showed")
                       << "; it printed: " << desktop::ReadTextFile(options.error_path);
  }
}

}  // namespace
}  // namespace reliability
