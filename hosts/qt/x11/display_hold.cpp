#include "display_hold.h"

#include <dirent.h>
#include <fcntl.h>
#include <netdb.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "product.h"
#include "startup/answer_deadline.h"
#include "x_authority_file.h"

namespace qt_host {
namespace {

// Whether this is the process's only thread: /proc/self/task holds one entry per thread.
bool OnlyThread() {
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return false;
  int count = 0;
  while (const dirent* entry = readdir(tasks))
    if (entry->d_name[0] != '.') ++count;
  closedir(tasks);
  return count == 1;
}

// What libxcb writes to stderr while `connect` runs: it writes a refusing server's reason there, unended,
// and gives the caller nothing but an error code, so stderr leads into memory for just that call and the
// reason is passed on in the program's own line (libxcb's read_setup writes only a refusal's reason, so on
// success nothing is held back). Standard descriptors are the process's: only while no other thread runs,
// which could write to stderr meanwhile; otherwise libxcb says its reason itself. `connect` is given the
// descriptor that leads where stderr usually does, so a thread it starts (the answer deadline, the only
// one) writes past the capture.
template <typename Connect>
std::string WrittenToStderrBy(Connect&& connect) {
  if (!OnlyThread()) {
    connect(STDERR_FILENO);
    return {};
  }
  const int capture = memfd_create("xcb-stderr", MFD_CLOEXEC);
  const int usual = capture < 0 ? -1 : fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (usual < 0) {
    if (capture >= 0) close(capture);
    connect(STDERR_FILENO);
    return {};
  }
  dup2(capture, STDERR_FILENO);
  connect(usual);
  dup2(usual, STDERR_FILENO);
  close(usual);
  std::string written;
  char buffer[512];
  ssize_t got = 0;
  while ((got = pread(capture, buffer, sizeof buffer, static_cast<off_t>(written.size()))) > 0)
    written.append(buffer, static_cast<std::size_t>(got));
  close(capture);
  while (!written.empty() && (written.back() == '\n' || written.back() == ' ')) written.pop_back();
  return written;
}

std::string Quoted(const char* name) {
  return std::string("\"") + name + "\"";
}

// The host and display number a display name gives ("tcp/" taken off the host), as libxcb reads it.
struct DisplayAddress {
  std::string host;  // empty or "unix" for the local socket, a path starting with '/', or a network host
  int number = 0;
};

std::optional<DisplayAddress> AddressOf(const char* display) {
  char* parsed = nullptr;
  DisplayAddress address;
  if (!xcb_parse_display(display, &parsed, &address.number, nullptr)) return std::nullopt;
  address.host = parsed;
  std::free(parsed);
  if (address.host.starts_with("tcp/")) address.host.erase(0, 4);
  return address;
}

bool IsLocal(const DisplayAddress& address) {
  return address.host.empty() || address.host == "unix";
}

// Why the host of a display reached over the network does not resolve; empty if it does, or if the display
// is local.
std::string UnresolvedHost(const char* display) {
  const std::optional<DisplayAddress> address = AddressOf(display);
  if (!address || IsLocal(*address) || address->host.front() == '/') return {};
  addrinfo* found = nullptr;
  const int error = getaddrinfo(address->host.c_str(), nullptr, nullptr, &found);
  if (found) freeaddrinfo(found);
  if (error != EAI_NONAME && error != EAI_NODATA && error != EAI_AGAIN && error != EAI_FAIL) return {};
  return "its host " + Quoted(address->host.c_str()) + " is not known: " + gai_strerror(error);
}

// Xorg's words for a connection that brought no key.
bool AsksForAKey(const std::string& serverSaid) {
  return serverSaid.starts_with("Authorization required");
}

// 0 if a stream socket of `family` connects to `address`, else why not.
int RefusalAt(int family, const sockaddr* address, socklen_t length) {
  const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int refusal = fd < 0 ? errno : connect(fd, address, length) == 0 ? 0 : errno;
  if (fd >= 0) close(fd);
  return refusal;
}

int RefusalAtUnixSocket(std::string_view path, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t start = abstract ? 1 : 0;  // an abstract name begins with a zero byte
  const std::size_t length = path.copy(address.sun_path + start, sizeof address.sun_path - 1 - start);
  const auto size =
      static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start + length + (abstract ? 0 : 1));
  return RefusalAt(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), size);
}

// Whether a connection to the display is let in: 0 if it is, else the errno of the last way tried, in
// libxcb's order (a local name tries its abstract socket, its socket file, then the loopback port). libxcb
// gives no errno of its own, and the one it leaves may be from a way it tried before the one that connected.
int ConnectRefusal(const char* display) {
  const std::optional<DisplayAddress> address = AddressOf(display);
  if (!address) return EINVAL;
  if (address->host.starts_with('/')) return RefusalAtUnixSocket(address->host, false);
  std::string host = address->host;
  if (IsLocal(*address)) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(address->number);
    if (RefusalAtUnixSocket(path, true) == 0) return 0;
    const int refusal = RefusalAtUnixSocket(path, false);
    if (refusal == 0 || host == "unix") return refusal;
    host = "localhost";
  }
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(6000 + address->number).c_str(), &hints, &found) != 0)
    return EHOSTUNREACH;
  int refusal = ECONNREFUSED;
  for (const addrinfo* way = found; way && refusal != 0; way = way->ai_next)
    refusal = RefusalAt(way->ai_family, way->ai_addr, way->ai_addrlen);
  freeaddrinfo(found);
  return refusal;
}

std::string Describe(const char* display, int error, const std::string& serverSaid, int screen) {
  const std::string cannotOpen = "cannot open the X display " + Quoted(display) + ": ";
  switch (error) {
    case XCB_CONN_CLOSED_PARSE_ERR:
      return cannotOpen + "that is not a display name";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
      return cannotOpen + "its server has no screen " + std::to_string(screen);
    case XCB_CONN_ERROR:
      if (!serverSaid.empty()) {
        const std::string authority = AsksForAKey(serverSaid) ? UnusableAuthorityFile() : std::string();
        return "the X server of " + Quoted(display) + " refused the connection" +
               (authority.empty() ? "" : ", as " + authority) + ": " + serverSaid;
      }
      if (const std::string host = UnresolvedHost(display); !host.empty()) return cannotOpen + host;
      if (const int refusal = ConnectRefusal(display)) return cannotOpen + std::strerror(refusal);
      return cannotOpen + "the server closed the connection";
    default:
      return cannotOpen + "connection error " + std::to_string(error);
  }
}

}  // namespace

DisplayHold::DisplayHold() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    failure_ =
        display ? "no X display is named: DISPLAY is empty" : "no X display is named: DISPLAY is not set";
    return;
  }
  int screen = 0;
  const std::string serverSaid = WrittenToStderrBy([&](int usualStderr) {
    // libxcb waits for the server's answer with no limit; a stopped server, or a tunnel to none, never gives
    // it.
    const AnswerDeadline deadline(
        usualStderr, STOPWATCH_PROGRAM_NAME ": the X server of " + Quoted(display) + " does not answer\n",
        std::chrono::seconds(10));
    connection_ = xcb_connect(display, &screen);
  });
  if (const int error = xcb_connection_has_error(connection_)) {
    failure_ = Describe(display, error, serverSaid, screen);
    release();
  }
}

DisplayHold::~DisplayHold() {
  release();
}

void DisplayHold::release() {
  if (connection_) xcb_disconnect(connection_);
  connection_ = nullptr;
}

bool ConnectionBroke(xcb_connection_t* connection) {
  return xcb_connection_has_error(connection) != 0;
}

bool DisplayAnswers() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answers;
}

}  // namespace qt_host
