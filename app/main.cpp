#include <cstdio>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/event_binding.h"
#include "app/form1.h"
#include "forms/run.h"

int main([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
#ifndef _WIN32
  // Windows: the program takes no arguments and ignores any it is given, as it always has.
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  if (const auto status = app::AnswerCommandLine(arguments, stdout, stderr)) return *status;
#endif
  app::Form1 form;
  app::BindEvents(form);
  return forms::RunOnNativeHost(form);
}
