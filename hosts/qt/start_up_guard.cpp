#include "start_up_guard.h"

#include <fcntl.h>
#include <unistd.h>

#include <QString>
#include <cstring>

#include "product.h"

namespace qt_host {
namespace {

// Qt opens the display itself, once: a connection of our own made first and closed again would leave an X
// server with no other client to reset just as Qt connects. Where Qt cannot get the display, or loses it,
// it ends in several lines (a fatal message and abort, or Xlib's report after its own); the handlers below
// turn each of these ends into one line and a plain failure status. While Qt starts, what Xlib writes
// straight to stderr (a refusing server's reason) goes nowhere.

QtMessageHandler usualHandler = nullptr;
bool startingUp = true;
int errorOutput = STDERR_FILENO;

[[noreturn]] void FailWith(const char* line) {
  [[maybe_unused]] const auto written = write(errorOutput, line, std::strlen(line));
  _exit(1);
}

void DisplayMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Said on whichever thread notices first: Qt's X reader, or Xlib's I/O error handler on the main thread.
  if (message.startsWith(QLatin1String("The X11 connection broke")))
    FailWith(startingUp ? STOPWATCH_PROGRAM_NAME ": cannot open the X display\n"
                        : STOPWATCH_PROGRAM_NAME ": lost the X display\n");
  if (startingUp) {
    // Qt's start-up failures are all about the display here; its warnings on the way are left unsaid.
    if (type == QtFatalMsg) FailWith(STOPWATCH_PROGRAM_NAME ": cannot open the X display\n");
    return;
  }
  if (usualHandler) usualHandler(type, context, message);
}

// Qt's connection set-up reads the server's replies without checking for a lost connection, so a server
// that goes away part way through crashes it.
void LostDuringStartUp(int) {
  FailWith(STOPWATCH_PROGRAM_NAME ": cannot open the X display\n");
}

}  // namespace

StartUpGuard::StartUpGuard() {
  // Qt's start-up looks in the session's runtime folder for a sandbox's marker file; where no session gave
  // one, it makes one of its own under the temporary folder. For just that start-up, a temporary folder that
  // cannot hold one (it must exist: Qt reads a missing one as the root folder) leaves Qt with no runtime
  // folder to look in, and nothing made.
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    hadTemporaryFolder_ = qEnvironmentVariableIsSet("TMPDIR");
    temporaryFolder_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/proc/self");
  }
  usualHandler = qInstallMessageHandler(DisplayMessages);
  struct sigaction crash {};
  crash.sa_handler = LostDuringStartUp;
  sigaction(SIGSEGV, &crash, &usualCrash_);
  // Until finish(), stderr leads nowhere and FailWith writes to the real one.
  const int realStderr = dup(STDERR_FILENO);
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (realStderr >= 0 && nowhere >= 0) {
    fcntl(realStderr, F_SETFD, FD_CLOEXEC);
    dup2(nowhere, STDERR_FILENO);
    errorOutput = realStderr;
  } else if (realStderr >= 0) {
    close(realStderr);
  }
  if (nowhere >= 0) close(nowhere);
}

StartUpGuard::~StartUpGuard() {
  finish();
}

void StartUpGuard::finish() {
  if (finished_) return;
  finished_ = true;
  if (errorOutput != STDERR_FILENO) {
    dup2(errorOutput, STDERR_FILENO);
    close(errorOutput);
    errorOutput = STDERR_FILENO;
  }
  if (temporaryFolder_) hadTemporaryFolder_ ? qputenv("TMPDIR", *temporaryFolder_) : qunsetenv("TMPDIR");
  sigaction(SIGSEGV, &usualCrash_, nullptr);
  startingUp = false;
}

}  // namespace qt_host
