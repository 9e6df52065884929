#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace desktop {

// What the scenarios run, from the test binary's command line:
//   desktop_tests [gtest flags] [--first-window-timeout=SECONDS] --program COMMAND [ARGUMENTS...]
// Everything after --program is the program's command, so that `wine stopwatch.exe` fits as well as the
// native binary. STOPWATCH_PROGRAM, a single path, stands in when --program is absent.
struct TestSettings {
  std::vector<std::string> program;
  std::chrono::milliseconds first_window_timeout{20'000};  // Wine's first start takes a while
};

const TestSettings& Settings();
// Reads what gtest left of the command line; returns an error message, or empty on success.
std::string ParseSettings(int argc, char** argv);

}  // namespace desktop
