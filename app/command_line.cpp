#include "app/command_line.h"

#include "product.h"

namespace app {

namespace {

constexpr int kUsageError = 2;  // as getopt-style programs report a bad command line

constexpr char kHelp[] = "Usage: " STOPWATCH_PROGRAM_NAME " [--help | --version]\n" STOPWATCH_SUMMARY
                         ", in a window of its own.\n"
                         "Without arguments it starts the stopwatch.\n"
                         "\n"
                         "  --help     show this help and exit\n"
                         "  --version  show the product's name and version and exit\n";

}  // namespace

std::optional<int> AnswerCommandLine(std::span<const std::string_view> arguments, std::FILE* out,
                                     std::FILE* err) {
  if (arguments.empty()) return std::nullopt;
  const std::string_view first = arguments.front();
  if (arguments.size() == 1 && first == "--version") {
    std::fputs(STOPWATCH_PRODUCT_NAME " " STOPWATCH_VERSION "\n", out);
    return 0;
  }
  if (arguments.size() == 1 && first == "--help") {
    std::fputs(kHelp, out);
    return 0;
  }
  // The first argument it does not take: an unknown one, or one after a lone option.
  const bool firstKnown = first == "--version" || first == "--help";
  const std::string_view wrong = firstKnown ? arguments[1] : first;
  std::fprintf(err, STOPWATCH_PROGRAM_NAME ": unexpected argument '%.*s' (see --help)\n",
               static_cast<int>(wrong.size()), wrong.data());
  return kUsageError;
}

}  // namespace app
