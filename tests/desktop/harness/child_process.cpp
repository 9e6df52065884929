#include "harness/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "harness/wait.h"

extern char** environ;

namespace desktop {
namespace {

constexpr auto kGraceAfterTerm = 5s;

std::vector<std::string> MergedEnvironment(const std::map<std::string, std::optional<std::string>>& changes) {
  std::map<std::string, std::string> merged;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const auto equals = text.find('=');
    if (equals != std::string::npos) merged[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [name, value] : changes) {
    if (value)
      merged[name] = *value;
    else
      merged.erase(name);
  }
  std::vector<std::string> result;
  for (const auto& [name, value] : merged) result.push_back(name + "=" + value);
  return result;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

ExitStatus FromSignalInfo(const siginfo_t& info) {
  if (info.si_code == CLD_EXITED) return {true, info.si_status};
  return {false, info.si_status};
}

// Runs in the forked child: only async-signal-safe calls from here on.
[[noreturn]] void BecomeChild(const LaunchOptions& options, char** argv, char** envp, int report_fd,
                              pid_t parent) {
  setpgid(0, 0);
  // Should the test binary be killed (a ctest timeout), its servers and programs go with it.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(127);
  const int output = open(options.output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int error = open(options.error_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int input = open("/dev/null", O_RDONLY);
  if (output < 0 || error < 0 || input < 0 || dup2(input, 0) < 0 || dup2(output, 1) < 0 ||
      dup2(error, 2) < 0) {
    const int failure = errno;
    [[maybe_unused]] auto written = write(report_fd, &failure, sizeof failure);
    _exit(127);
  }
  for (int fd = 3; fd < 1024; ++fd)
    if (fd != report_fd && fd != options.inherited_descriptor.value_or(-1)) close(fd);
  execvpe(argv[0], argv, envp);
  const int failure = errno;
  [[maybe_unused]] auto written = write(report_fd, &failure, sizeof failure);
  _exit(127);
}

}  // namespace

std::string Describe(const ExitStatus& status) {
  return status.exited ? "exit status " + std::to_string(status.code)
                       : "signal " + std::to_string(status.code) + " (" + strsignal(status.code) + ")";
}

ChildProcess::ChildProcess(const LaunchOptions& options) {
  if (options.command.empty()) throw std::runtime_error("no command to start");
  std::vector<std::string> arguments = options.command;
  std::vector<std::string> environment = MergedEnvironment(options.environment);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment);

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) BecomeChild(options, argv.data(), envp.data(), report[1], parent);
  setpgid(pid_, pid_);  // also here, so that stop() reaches the group however early it is called
  close(report[1]);

  int failure = 0;
  const ssize_t got = read(report[0], &failure, sizeof failure);  // end of file: exec succeeded
  close(report[0]);
  if (got > 0) {
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    throw std::runtime_error("cannot start " + options.command.front() + ": " + std::strerror(failure));
  }
}

ChildProcess::~ChildProcess() {
  stop();
}

std::optional<ExitStatus> ChildProcess::poll() {
  if (status_ || pid_ < 0) return status_;
  // WNOWAIT leaves the process a zombie, which keeps its process group id from being reused until stop().
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_)
    status_ = FromSignalInfo(info);
  return status_;
}

std::optional<ExitStatus> ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
  WaitUntil([this] { return poll().has_value(); }, timeout);
  return poll();
}

void ChildProcess::stop() {
  if (pid_ < 0) return;
  if (!poll()) {
    kill(-pid_, SIGTERM);
    if (!waitForExit(kGraceAfterTerm)) kill(-pid_, SIGKILL);
  }
  kill(-pid_, SIGKILL);  // whatever it left behind in its group
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

}  // namespace desktop
