// Started where it cannot get an X display: none named, none there, or one that turns it away or goes away
// while the program starts.
#include <gtest/gtest.h>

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

class NoDisplay : public testing::TestWithParam<Unreachable> {};

TEST_P(NoDisplay, ExitsWithStatusOneAfterOneLineOnStderr) {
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
  std::optional<std::string> display = row.display;
  if (display && display->starts_with('@')) display = display_name + display->substr(1);
  options.environment["DISPLAY"] = display;
  options.environment["XAUTHORITY"] = no_keys;
  options.environment["WAYLAND_DISPLAY"] = std::nullopt;  // no other way to a screen either
  options.environment["XDG_RUNTIME_DIR"] = runtime_directory;
  options.error_path = scratch.file("stderr");
  ChildProcess program(options);

  const auto status = program.waitForExit(kProcessTimeout);
  ASSERT_TRUE(status) << "the program is still running";
  const std::string printed = ReadTextFile(options.error_path);
  EXPECT_EQ(*status, (ExitStatus{true, 1})) << Describe(*status) << "; it printed: " << printed;
  EXPECT_TRUE(IsOneMessageLine(printed))
      << "stderr should hold one line, begun with the program's name, not: \"" << printed << "\"";
}

// The byte counts fall in the set-up reply, in Qt's queries of the server's extensions and in the making of
// the window (a start-up takes some 37,000 bytes from the server).
INSTANTIATE_TEST_SUITE_P(
    , NoDisplay,
    testing::Values(Unreachable{"DisplayUnset", Server::kNone, std::nullopt},
                    Unreachable{"DisplayEmpty", Server::kNone, ""},
                    Unreachable{"DisplayGarbage", Server::kNone, "no display at all"},
                    Unreachable{"DisplayNamesNoServer", Server::kNone, "@"},
                    Unreachable{"ScreenDoesNotExist", Server::kLive, "@.5"},
                    Unreachable{"ServerRefusesTheClient", Server::kGuarded, "@"},
                    Unreachable{"ServerClosesBeforeAnswering", Server::kGoesAway, "@", 0},
                    Unreachable{"ServerClosesInTheSetupReply", Server::kGoesAway, "@", 40},
                    Unreachable{"ServerClosesAfter12000Bytes", Server::kGoesAway, "@", 12000},
                    Unreachable{"ServerClosesAfter15000Bytes", Server::kGoesAway, "@", 15000},
                    Unreachable{"ServerClosesAfter24000Bytes", Server::kGoesAway, "@", 24000},
                    Unreachable{"ServerClosesAfter36000Bytes", Server::kGoesAway, "@", 36000}),
    RowName());

}  // namespace
