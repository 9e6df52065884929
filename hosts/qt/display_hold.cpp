#include "display_hold.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace qt_host {
namespace {

// What libxcb writes to stderr while `connect` runs: it writes a refusing server's reason there, unended,
// and returns nothing but an error code. Runs before any other thread, so leading stderr elsewhere for the
// call races no one; the reason is passed on in the program's own line.
template <typename Connect>
std::string WrittenToStderrBy(Connect&& connect) {
  const int capture = memfd_create("xcb-stderr", MFD_CLOEXEC);
  const int usual = capture < 0 ? -1 : fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (usual < 0) {
    if (capture >= 0) close(capture);
    connect();
    return {};
  }
  dup2(capture, STDERR_FILENO);
  connect();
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

std::string Describe(const char* display, int error, int connectErrno, const std::string& serverSaid,
                     int screen) {
  const std::string cannotOpen = "cannot open the X display " + Quoted(display) + ": ";
  switch (error) {
    case XCB_CONN_CLOSED_PARSE_ERR:
      return cannotOpen + "that is not a display name";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
      return cannotOpen + "its server has no screen " + std::to_string(screen);
    case XCB_CONN_ERROR:
      if (!serverSaid.empty())
        return "the X server of " + Quoted(display) + " refused the connection: " + serverSaid;
      if (connectErrno != 0 && connectErrno != EAGAIN) return cannotOpen + std::strerror(connectErrno);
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
  int connectErrno = 0;
  const std::string serverSaid = WrittenToStderrBy([&] {
    errno = 0;
    connection_ = xcb_connect(display, &screen);
    connectErrno = errno;
  });
  if (const int error = xcb_connection_has_error(connection_)) {
    failure_ = Describe(display, error, connectErrno, serverSaid, screen);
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

bool DisplayAnswers() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answers;
}

}  // namespace qt_host
