// Started where it cannot get an X display: none named, none there, or one that turns it away or goes away
// while the program starts.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "harness/child_process.h"
#include "harness/display_sockets.h"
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

// A display name that no server answers to: no socket file, no lock file and no abstract socket for its
// number.
std::string UnusedDisplay() {
  for (int number = 990;; --number)
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) &&
        !std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock") &&
        !AbstractDisplaySocketAnswers(number))
      return ":" + std::to_string(number);
}

enum class Server {
  kNone,      // no server behind the name
  kLive,      // a working server
  kGuarded,   // a server that lets in only clients with its key, which the program lacks
  kGoesAway,  // a server that closes the connection once it has sent `server_bytes`
  kStopped,   // a server stopped by SIGSTOP: its socket takes connections, and nothing answers them
  kSilent,    // a TCP listener that takes connections and never answers, as a tunnel to nowhere does
};

// What XAUTHORITY names.
enum class Authority {
  kOtherDisplaysKey,  // a file with a key for another display only
  kMissing,
  kFolder,
  kUnreadable,  // a file of the display's owner that the program may not read
  kEmpty,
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
  Authority authority = Authority::kOtherDisplaysKey;
  int address_space_limit_kb = 0;  // `ulimit -v` for the program; 0: none
};

// An authority file with one key, for the display `number` of any host (empty: any display).
void WriteKey(const std::string& path, std::string_view number) {
  const auto field = [](std::string_view bytes) {
    return std::string{static_cast<char>(bytes.size() >> 8), static_cast<char>(bytes.size() & 0xFF)} +
           std::string(bytes);
  };
  std::ofstream(path, std::ios::binary)
      << "\xFF\xFF" << field("") << field(number) << field("MIT-MAGIC-COOKIE-1") << field("0123456789abcdef");
}

// A loopback TCP port that takes connections and never accepts one, with a display number of its own: below
// UnusedDisplay's, whose name libxcb also tries on the loopback port when it has no local socket.
class SilentListener {
 public:
  SilentListener() : socket_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    for (int number = 890; number > 100; --number) {
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      address.sin_port = htons(static_cast<std::uint16_t>(6000 + number));
      if (bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
          listen(socket_, 8) == 0) {
        display_ = "127.0.0.1:" + std::to_string(number);
        return;
      }
    }
    throw std::runtime_error("no free port for a display");
  }
  ~SilentListener() { close(socket_); }
  const std::string& display() const { return display_; }

 private:
  int socket_;
  std::string display_;
};

// Keeps a server stopped while it lives.
class Stopped {
 public:
  explicit Stopped(pid_t server) : server_(server) { kill(server_, SIGSTOP); }
  ~Stopped() { kill(server_, SIGCONT); }

 private:
  pid_t server_;
};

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
  std::string authority = scratch.file("keys");
  switch (row.authority) {
    case Authority::kOtherDisplaysKey:
      WriteKey(authority, "999");
      break;
    case Authority::kMissing:
      authority = scratch.file("no-such-file");
      break;
    case Authority::kFolder:
      authority = scratch.path();
      break;
    case Authority::kUnreadable:
      WriteKey(authority, "");
      chmod(authority.c_str(), 0);
      break;
    case Authority::kEmpty:
      std::ofstream{authority};
      break;
  }

  std::unique_ptr<XvfbServer> server;
  std::unique_ptr<ExtensionHidingProxy> proxy;
  std::unique_ptr<SilentListener> listener;
  std::unique_ptr<Stopped> stopped;
  std::string display_name = UnusedDisplay();
  if (row.server == Server::kSilent) {
    listener = std::make_unique<SilentListener>();
    display_name = listener->display();
  } else if (row.server != Server::kNone) {
    std::vector<std::string> arguments;
    if (row.server == Server::kGuarded) {
      WriteKey(scratch.file("server-key"), "");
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
    if (row.server == Server::kStopped) stopped = std::make_unique<Stopped>(server->pid());
  }

  LaunchOptions options;
  options.command = Settings().program;
  // Innermost, so that only the program itself runs under the limit.
  if (row.address_space_limit_kb != 0)
    options.command.insert(options.command.begin(), {"sh", "-c", "ulimit -v \"$0\" && exec \"$@\"",
                                                     std::to_string(row.address_space_limit_kb)});
  if (!row.hidden_file.empty()) {
    const std::string empty = scratch.file("empty");
    std::ofstream{empty};
    options.command.insert(options.command.begin(),
                           {"unshare", "--mount", "--map-root-user", "sh", "-c",
                            "mount --bind \"$0\" \"$1\" && shift && exec \"$@\"", empty, row.hidden_file});
  }
  // A user without the root's right to read any file, in a user namespace of the program's own.
  if (row.authority == Authority::kUnreadable)
    options.command.insert(options.command.begin(), {"unshare", "--user"});
  if (!row.preload.empty()) options.environment["LD_PRELOAD"] = row.preload;
  std::optional<std::string> display = row.display;
  if (display) display = WithServerName(*display, display_name);
  options.environment["DISPLAY"] = display;
  options.environment["XAUTHORITY"] = authority;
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
const std::string kNoKeyGiven = "Authorization required, but no authorization protocol specified";
const std::string kPluginFailure = "split-second: cannot load Qt's xcb platform plugin: Cannot load library ";
const std::string kTooTightALimit = "split-second: the address-space limit (ulimit -v) of ";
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
        Unreachable{"HostDoesNotResolve", Server::kNone, "nosuchhost.invalid:0", 0,
                    "split-second: cannot open the X display \"nosuchhost.invalid:0\": its host "
                    "\"nosuchhost.invalid\" is not known: *"},
        Unreachable{"ServerStopped", Server::kStopped, "@", 0,
                    "split-second: the X server of \"@\" does not answer"},
        Unreachable{"ListenerNeverAnswers", Server::kSilent, "@", 0,
                    "split-second: the X server of \"@\" does not answer"},
        Unreachable{"ScreenDoesNotExist", Server::kLive, "@.5", 0,
                    "split-second: cannot open the X display \"@.5\": its server has no screen 5"},
        Unreachable{
            "ServerRefusesTheClient", Server::kGuarded, "@", 0,
            "split-second: the X server of \"@\" refused the connection: Authorization required, but no "
            "authorization protocol specified"},
        Unreachable{"AuthorityFileMissing",
                    Server::kGuarded,
                    "@",
                    0,
                    "split-second: the X server of \"@\" refused the connection, as the authority file "
                    "\"*/no-such-file\" (XAUTHORITY) does not exist: " +
                        kNoKeyGiven,
                    {true, 1},
                    "",
                    "",
                    Authority::kMissing},
        Unreachable{"AuthorityFileIsAFolder",
                    Server::kGuarded,
                    "@",
                    0,
                    "split-second: the X server of \"@\" refused the connection, as the authority file "
                    "\"*\" (XAUTHORITY) is a folder: " +
                        kNoKeyGiven,
                    {true, 1},
                    "",
                    "",
                    Authority::kFolder},
        Unreachable{"AuthorityFileUnreadable",
                    Server::kGuarded,
                    "@",
                    0,
                    "split-second: the X server of \"@\" refused the connection, as the authority file "
                    "\"*/keys\" (XAUTHORITY) cannot be read: Permission denied: " +
                        kNoKeyGiven,
                    {true, 1},
                    "",
                    "",
                    Authority::kUnreadable},
        Unreachable{"AuthorityFileEmpty",
                    Server::kGuarded,
                    "@",
                    0,
                    "split-second: the X server of \"@\" refused the connection, as the authority file "
                    "\"*/keys\" (XAUTHORITY) is empty: " +
                        kNoKeyGiven,
                    {true, 1},
                    "",
                    "",
                    Authority::kEmpty},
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
                    STOPWATCH_CRASH_ON_CONNECT},
        // Without the check, Qt's X reader thread fails to start at the first limit and fontconfig crashes
        // reading its configuration at the second, each crashing in every start but not in the same place.
        Unreachable{"AddressSpaceTooTightForQtsThreads",
                    Server::kLive,
                    "@",
                    0,
                    kTooTightALimit + "90000 kB leaves too little to start, which takes * kB",
                    {true, 1},
                    "",
                    "",
                    Authority::kOtherDisplaysKey,
                    90'000},
        Unreachable{"AddressSpaceTooTightForFontconfig",
                    Server::kLive,
                    "@",
                    0,
                    kTooTightALimit + "100000 kB leaves too little to start, which takes * kB",
                    {true, 1},
                    "",
                    "",
                    Authority::kOtherDisplaysKey,
                    100'000}),
    RowName());

}  // namespace
