/*
 * Starts an Xvfb process and holds the constructor until the server reports its display number
 * through a pipe. The child inherits the write end, whose number is passed after -displayfd, and
 * ReadDisplayNumber collects the digits from the read end. If no number arrives, the constructor
 * throws with the text of the server's log.
 */
#include "harness/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <stdexcept>

#include "harness/scratch_directory.h"
#include "harness/wait.h"

namespace desktop {
namespace {

// Reads what the server writes on its -displayfd descriptor: the display number, once it accepts
// connections. Empty when the server ends or stays silent.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + kProcessTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd waiting{fd, POLLIN, 0};
    if (::poll(&waiting, 1, 100) <= 0) continue;
    char c = 0;
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return number;
    number += c;
  }
  // Digits without their newline are dropped, since the number could be cut short.
  return {};
}

}  // namespace

XvfbServer::XvfbServer(const std::string& log_path, const std::vector<std::string>& extra_arguments) {
  int ready[2];
  if (pipe(ready) != 0) throw std::runtime_error("pipe failed");
  fcntl(ready[0], F_SETFD, FD_CLOEXEC);

  LaunchOptions options;
  options.command = {"Xvfb",
                     "-displayfd",
                     std::to_string(ready[1]),
                     "-nolisten",
                     "tcp",
                     "-screen",
                     "0",
                     std::to_string(kScreenSize.width) + "x" + std::to_string(kScreenSize.height) + "x24"};
  options.command.insert(options.command.end(), extra_arguments.begin(), extra_arguments.end());
  options.error_path = log_path;
  options.inherited_descriptor = ready[1];
  try {
    process_ = std::make_unique<ChildProcess>(options);
  } catch (...) {
    close(ready[0]);
    close(ready[1]);
    throw;
  }
  // While this process held a write end, the read end would never report end of file, and a server
  // that died early would cost the whole timeout.
  close(ready[1]);
  const std::string number = ReadDisplayNumber(ready[0]);
  close(ready[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not start: " + ReadTextFile(log_path));
  display_ = ":" + number;
}

}  // namespace desktop
