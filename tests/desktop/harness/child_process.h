#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct ExitStatus {
  bool exited = false;  // false: ended by a signal
  int code = 0;         // the exit status, or the signal's number
  friend bool operator==(const ExitStatus&, const ExitStatus&) = default;
};

std::string Describe(const ExitStatus& status);

struct LaunchOptions {
  std::vector<std::string> command;                               // searched on PATH
  std::map<std::string, std::optional<std::string>> environment;  // a value to set, or nullopt to remove
  std::string output_path = "/dev/null";
  std::string error_path = "/dev/null";
  std::optional<int> inherited_descriptor;  // left open in the child, under the same number
};

// A process started in its own process group, so that stopping it also stops what it started.
class ChildProcess {
 public:
  explicit ChildProcess(const LaunchOptions& options);  // throws std::runtime_error when it cannot start
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Its exit status once it has ended; does not block.
  std::optional<ExitStatus> poll();
  std::optional<ExitStatus> waitForExit(std::chrono::milliseconds timeout);
  // SIGTERM to the group, then SIGKILL if it lingers; reaps the process.
  void stop();

 private:
  pid_t pid_ = -1;
  std::optional<ExitStatus> status_;
};

}  // namespace desktop
