#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string_view>

namespace app {

// The Linux program's command line: none starts the stopwatch; --version and --help answer and end the
// program before any display is opened; anything else is named in one line. Returns the exit status when the
// program is to end without starting, nothing when it starts.
std::optional<int> AnswerCommandLine(std::span<const std::string_view> arguments, std::FILE* out,
                                     std::FILE* err);

}  // namespace app
