// Started where it cannot get an X display: none named, none there, or one that turns it away or goes away
// while the program starts.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "harness/child_process.h"
#include "harness/extension_hiding_proxy.h"
#include "harness/program_message.h"
#include "harness/scratch_directory.h"
#include "harness/test_settings.h"
#include "harness/wait.h"
#include "harness/xvfb_server.h"
#include "product.h"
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

enum class Server {
  kNone,      // no server behind the name
  kLive,      // a working server
  kGuarded,   // a server that lets in only clients with its key, which the program lacks
  kGoesAway,  // a server that closes the connection once it has sent `server_bytes`
};

struct Unreachable {
  const char* name;
  Server server;
  std::optional<std::string> display;  // nullopt: unset; "@" stands for the server's name
  std::size_t server_bytes = 0;
  // The one line the program prints, "@" again the server's name and "*" any text; empty: the end is Qt's
  // or Xlib's, not the program's own, and only the status is checked.
  std::string line;
  ExitStatus status = {true, 1};
  std::string hidden_file = {};  // an empty file is bound over it, in a mount namespace of the program's own
  std::string preload = {};      // a library preloaded into the program
};

// An authority file with one key, good for any display, that only the server gets.
void WriteServerKey(const std::string& path) {
  const auto field = [](std::string_view bytes) {
    return std::string{static_cast<char>(bytes.size() >> 8), static_cast<char>(bytes.size() & 0xFF)} +
           std::string(bytes);
  };
  std::ofstream(path, std::ios::binary)
      << "\xFF\xFF" << field("") << field("") << field("MIT-MAGIC-COOKIE-1") << field("0123456789abcdef");
}

std::string WithServerName(std::string text, const std::string& server) {
  for (std::size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, server);
  return text;
}

// Whether `line` is `pattern`, where one "*" in the pattern stands for any text.
bool Matches(const std::string& line, const std::string& pattern) {
  const std::size_t star = pattern.find('*');
  if (star == std::string::npos) return line == pattern;
  const std::string_view head(pattern.data(), star), tail(pattern.data() + star + 1);
  return line.size() >= head.size() + tail.size() && line.starts_with(head) && line.ends_with(tail);
}

class NoDisplay : public testing::TestWithParam<Unreachable> {};

TEST_P(NoDisplay, EndsWithOneLineThatNamesTheCause) {
  const Unreachable& row = GetParam();
  ASSERT_FALSE(Settings().program.empty()) << "no program to test: pass --program COMMAND";
  const ScratchDirectory scratch;
  const std::string runtime_directory = scratch.file("runtime");
  mkdir(runtime_directory.c_str(), 0700);
  const std::string no_keys = scratch.file("no-keys");
  std::ofstream{no_keys};

  std::unique_ptr<XvfbServer> server;
  std::unique_ptr<ExtensionHidingProxy> proxy;
  std::string display_name = UnusedDisplay();
  if (row.server != Server::kNone) {
    std::vector<std::string> arguments;
    if (row.server == Server::kGuarded) {
      WriteServerKey(scratch.file("server-key"));
      arguments = {"-auth", scratch.file("server-key")};
    }
    // The proxy carries no file descriptors, so no shared memory on that server.
    if (row.server == Server::kGoesAway) arguments = {"-extension", "MIT-SHM"};
    server = std::make_unique<XvfbServer>(scratch.file("xvfb.log"), arguments);
    display_name = server->display();
    if (row.server == Server::kGoesAway) {
      proxy = std::make_unique<ExtensionHidingProxy>(display_name, std::set<std::string>{}, row.server_bytes);
      display_name = proxy->display();
    }
  }

  LaunchOptions options;
  options.command = Settings().program;
  if (!row.hidden_file.empty()) {
    const std::string empty = scratch.file("empty");
    std::ofstream{empty};
    options.command.insert(options.command.begin(),
                           {"unshare", "--mount", "--map-root-user", "sh", "-c",
                            "mount --bind \"$0\" \"$1\" && shift && exec \"$@\"", empty, row.hidden_file});
  }
  if (!row.preload.empty()) options.environment["LD_PRELOAD"] = row.preload;
  std::optional<std::string> display = row.display;
  if (display) display = WithServerName(*display, display_name);
  options.environment["DISPLAY"] = display;
  options.environment["XAUTHORITY"] = no_keys;
  options.environment["WAYLAND_DISPLAY"] = std::nullopt;  // no other way to a screen either
  options.environment["XDG_RUNTIME_DIR"] = runtime_directory;
  options.error_path = scratch.file("stderr");
  ChildProcess program(options);

  const auto status = program.waitForExit(kProcessTimeout);
  ASSERT_TRUE(status) << "the program is still running";
  const std::string printed = ReadTextFile(options.error_path);
  EXPECT_EQ(*status, row.status) << Describe(*status) << "; it printed: " << printed;
  if (row.line.empty()) return;
  // Qt's own messages go out as Qt wrote them; the program's one line comes last.
  const std::string lastLine = LastLine(printed);
  EXPECT_TRUE(IsOneMessageLine(lastLine))
      << "stderr should end with the program's line, not: \"" << printed << "\"";
  EXPECT_EQ(printed.find(STOPWATCH_PROGRAM_NAME ": "), printed.size() - lastLine.size())
      << "the program said more than one line: \"" << printed << "\"";
  const std::string expected = WithServerName(row.line, display_name);
  EXPECT_TRUE(Matches(lastLine.substr(0, lastLine.size() - 1), expected))
      << "it printed: " << printed << "expected: " << expected;
}

// The byte counts fall in the set-up reply, in Qt's queries of the server's extensions and in the making of
// the window (a start-up takes some 37,000 bytes from the server). A server that closes on Qt part way
// through Qt's own connection set-up ends the program in Qt's and Xlib's words: Qt reads some of the
// server's replies there without checking for a lost connection and crashes, and elsewhere Xlib ends the
// program itself. Neither can be told apart from any other crash or exit without masking it.
constexpr char kCannotOpen[] = "split-second: cannot open the X display \"@\": ";
const std::string kPluginFailure = "split-second: cannot load Qt's xcb platform plugin: Cannot load library ";
INSTANTIATE_TEST_SUITE_P(
    , NoDisplay,
    testing::Values(
        Unreachable{"DisplayUnset", Server::kNone, std::nullopt, 0,
                    "split-second: no X display is named: DISPLAY is not set"},
        Unreachable{"DisplayEmpty", Server::kNone, "", 0,
                    "split-second: no X display is named: DISPLAY is empty"},
        Unreachable{
            "DisplayGarbage", Server::kNone, "no display at all", 0,
            "split-second: cannot open the X display \"no display at all\": that is not a display name"},
        Unreachable{"DisplayNamesNoServer", Server::kNone, "@", 0,
                    std::string(kCannotOpen) + "Connection refused"},
        Unreachable{"ScreenDoesNotExist", Server::kLive, "@.5", 0,
                    "split-second: cannot open the X display \"@.5\": its server has no screen 5"},
        Unreachable{
            "ServerRefusesTheClient", Server::kGuarded, "@", 0,
            "split-second: the X server of \"@\" refused the connection: Authorization required, but no "
            "authorization protocol specified"},
        Unreachable{"ServerClosesBeforeAnswering", Server::kGoesAway, "@", 0,
                    std::string(kCannotOpen) + "the server closed the connection"},
        Unreachable{"ServerClosesInTheSetupReply", Server::kGoesAway, "@", 40,
                    std::string(kCannotOpen) + "the server closed the connection"},
        Unreachable{
            "ServerClosesInQtsSetUpWhereQtCrashes", Server::kGoesAway, "@", 12000, "", {false, SIGSEGV}},
        Unreachable{"ServerClosesInQtsSetUpWhereXlibEnds", Server::kGoesAway, "@", 15000, ""},
        Unreachable{"ServerClosesAfter24000Bytes", Server::kGoesAway, "@", 24000,
                    std::string(kCannotOpen) + "Qt's connection to it failed"},
        Unreachable{"ServerClosesAfter36000Bytes", Server::kGoesAway, "@", 36000,
                    std::string(kCannotOpen) + "the connection broke during start-up"},
        Unreachable{"PlatformPluginBroken",
                    Server::kLive,
                    "@",
                    0,
                    kPluginFailure + "*/libqxcb.so: file too short)",
                    {true, 1},
                    STOPWATCH_QT_XCB_PLUGIN},
        Unreachable{"LibraryOfThePlatformPluginBroken",
                    Server::kLive,
                    "@",
                    0,
                    kPluginFailure + "*/libxcb-icccm.so.4: file too short)",
                    {true, 1},
                    STOPWATCH_XCB_ICCCM_LIBRARY},
        Unreachable{"CrashOfItsOwnDuringStartUp",
                    Server::kLive,
                    "@",
                    0,
                    "",
                    {false, SIGSEGV},
                    "",
                    STOPWATCH_CRASH_ON_CONNECT}),
    RowName());

}  // namespace
