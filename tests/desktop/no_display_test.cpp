// Started where there is no X display to reach.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "harness/child_process.h"
#include "harness/scratch_directory.h"
#include "harness/test_settings.h"
#include "harness/wait.h"
#include "row_names.h"

namespace {

using namespace desktop;

// A display name that no server answers to: no socket and no lock file for its number.
std::string UnusedDisplay() {
  for (int number = 990;; --number)
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) &&
        !std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock"))
      return ":" + std::to_string(number);
}

struct Unreachable {
  const char* name;
  bool display_set;
};

class NoDisplay : public testing::TestWithParam<Unreachable> {};

TEST_P(NoDisplay, ExitsWithStatusOneAfterOneLineOnStderr) {
  ASSERT_FALSE(Settings().program.empty()) << "no program to test: pass --program COMMAND";
  const ScratchDirectory scratch;
  const std::string runtime_directory = scratch.file("runtime");
  mkdir(runtime_directory.c_str(), 0700);
  LaunchOptions options;
  options.command = Settings().program;
  options.environment["DISPLAY"] = GetParam().display_set ? std::optional(UnusedDisplay()) : std::nullopt;
  options.environment["WAYLAND_DISPLAY"] = std::nullopt;  // no other way to a screen either
  options.environment["XDG_RUNTIME_DIR"] = runtime_directory;
  options.error_path = scratch.file("stderr");
  ChildProcess program(options);

  const auto status = program.waitForExit(kProcessTimeout);
  ASSERT_TRUE(status) << "the program is still running";
  const std::string printed = ReadTextFile(options.error_path);
  EXPECT_EQ(*status, (ExitStatus{true, 1})) << Describe(*status) << "; it printed: " << printed;
  EXPECT_TRUE(printed.ends_with('\n') && std::count(printed.begin(), printed.end(), '\n') == 1 &&
              printed.size() > 1)
      << "stderr should hold exactly one line, not: \"" << printed << "\"";
}

INSTANTIATE_TEST_SUITE_P(, NoDisplay,
                         testing::Values(Unreachable{"DisplayNamesNoServer", true},
                                         Unreachable{"DisplayUnset", false}),
                         RowName());

}  // namespace
