#include "harness/test_settings.h"

#include <cstdlib>
#include <string_view>

namespace desktop {
namespace {

TestSettings& MutableSettings() {
  static TestSettings settings;
  return settings;
}

}  // namespace

const TestSettings& Settings() {
  return MutableSettings();
}

std::string ParseSettings(int argc, char** argv) {
  TestSettings& settings = MutableSettings();
  constexpr std::string_view kTimeoutFlag = "--first-window-timeout=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--program") {
      settings.program.assign(argv + i + 1, argv + argc);
      if (settings.program.empty()) return "--program needs a command";
      break;
    }
    if (argument.starts_with(kTimeoutFlag)) {
      settings.first_window_timeout =
          std::chrono::milliseconds(std::atoi(argv[i] + kTimeoutFlag.size()) * 1000);
      continue;
    }
    return "unknown argument: " + std::string(argument);
  }
  if (settings.program.empty())
    if (const char* program = std::getenv("STOPWATCH_PROGRAM")) settings.program = {program};
  return {};
}

}  // namespace desktop
