#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "product.h"

namespace {

// What one stream received, read once the stream is closed.
class CapturedStream {
 public:
  CapturedStream() : stream_(open_memstream(&buffer_, &size_)) {}
  ~CapturedStream() { std::free(buffer_); }
  std::FILE* stream() const { return stream_; }
  std::string text() {
    std::fclose(stream_);
    return {buffer_, size_};
  }

 private:
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* stream_;
};

struct CommandLineCase {
  const char* name;
  std::vector<std::string_view> arguments;
  std::optional<int> status;  // nothing: the stopwatch starts
  const char* outStart;       // how standard output begins
  const char* err;            // standard error, whole
};

class CommandLine : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, AnswersOrStartsAsTheArgumentsAsk) {
  CapturedStream out, err;
  EXPECT_EQ(app::AnswerCommandLine(GetParam().arguments, out.stream(), err.stream()), GetParam().status);
  EXPECT_TRUE(out.text().starts_with(GetParam().outStart));
  EXPECT_EQ(err.text(), GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLine,
    testing::Values(
        CommandLineCase{"None", {}, std::nullopt, "", ""},
        CommandLineCase{"Version", {"--version"}, 0, STOPWATCH_PRODUCT_NAME " " STOPWATCH_VERSION "\n", ""},
        CommandLineCase{"Help", {"--help"}, 0, "Usage: split-second [--help | --version]\n", ""},
        CommandLineCase{"Unknown", {"-v"}, 2, "", "split-second: unexpected argument '-v' (see --help)\n"},
        CommandLineCase{"AFileName",
                        {"notes.txt"},
                        2,
                        "",
                        "split-second: unexpected argument 'notes.txt' (see --help)\n"},
        CommandLineCase{"OneTooMany",
                        {"--version", "--help"},
                        2,
                        "",
                        "split-second: unexpected argument '--help' (see --help)\n"},
        CommandLineCase{"OptionAfterAnUnknownOne",
                        {"-x", "--version"},
                        2,
                        "",
                        "split-second: unexpected argument '-x' (see --help)\n"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
