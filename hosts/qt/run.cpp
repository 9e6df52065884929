#include "forms/run.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QScreen>
#include <cstdio>
#include <cstring>
#include <optional>

#include "forms/form.h"
#include "hosts/qt/drawable_check.h"
#include "hosts/qt/form_window.h"
#include "hosts/qt/outside_destroy_watch.h"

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

// Until the returned guard goes, stderr leads nowhere and FailWith writes to the real one.
struct QuietStderr {
  QuietStderr() {
    errorOutput = dup(STDERR_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (errorOutput < 0 || nowhere < 0) {
      errorOutput = STDERR_FILENO;
      return;
    }
    fcntl(errorOutput, F_SETFD, FD_CLOEXEC);
    dup2(nowhere, STDERR_FILENO);
    close(nowhere);
  }
  ~QuietStderr() {
    if (errorOutput == STDERR_FILENO) return;
    dup2(errorOutput, STDERR_FILENO);
    close(errorOutput);
    errorOutput = STDERR_FILENO;
  }
};

void DisplayMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Said on whichever thread notices first: Qt's X reader, or Xlib's I/O error handler on the main thread.
  if (message.startsWith(QLatin1String("The X11 connection broke")))
    FailWith(startingUp ? "stopwatch: cannot open the X display\n" : "stopwatch: lost the X display\n");
  if (startingUp) {
    // Qt's start-up failures are all about the display here; its warnings on the way are left unsaid.
    if (type == QtFatalMsg) FailWith("stopwatch: cannot open the X display\n");
    return;
  }
  usualHandler(type, context, message);
}

// Qt's connection set-up reads the server's replies without checking for a lost connection, so a server
// that goes away part way through crashes it.
void LostDuringStartUp(int) {
  FailWith("stopwatch: cannot open the X display\n");
}

}  // namespace

namespace forms {

int Run(Form& form) {
  // The shaped window needs X11, so the program always runs on X (through XWayland on a Wayland session).
  // The program reads no command line of its own; Qt gets just its name and the platform.
  // A tick repaints a 17 x 17 box: sending it is cheaper than sharing memory for it, and a shared-memory
  // flush makes Qt's X reader thread wake for the server's completion event on every tick.
  qputenv("QT_XCB_NO_MITSHM", "1");
  static int argc = 3;
  static char name[] = "stopwatch", platformFlag[] = "-platform", platform[] = "xcb";
  static char* argv[] = {name, platformFlag, platform, nullptr};
  // Qt's start-up looks in the session's runtime folder for a sandbox's marker file; where no session gave
  // one, it makes one of its own under the temporary folder. For just that start-up, a temporary folder that
  // cannot hold one (it must exist: Qt reads a missing one as the root folder) leaves Qt with no runtime
  // folder to look in, and nothing made.
  const QByteArray temporaryFolder = qgetenv("TMPDIR");
  const bool hadTemporaryFolder = qEnvironmentVariableIsSet("TMPDIR");
  const bool noRuntimeFolder = qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR");
  if (noRuntimeFolder) qputenv("TMPDIR", "/proc/self");
  usualHandler = qInstallMessageHandler(DisplayMessages);
  struct sigaction crash {
  }, usualCrash{};
  crash.sa_handler = LostDuringStartUp;
  sigaction(SIGSEGV, &crash, &usualCrash);
  std::optional<QuietStderr> quiet(std::in_place);
  QGuiApplication application(argc, argv);

  qt_host::FormWindow window(form);
  form.attach(&window);
  window.create();  // the load hook needs the native window, before it is first shown
  const bool drawable = qt_host::CanDrawOn(window);  // a failed trial's warnings go nowhere
  quiet.reset();
  if (noRuntimeFolder) hadTemporaryFolder ? qputenv("TMPDIR", temporaryFolder) : qunsetenv("TMPDIR");
  sigaction(SIGSEGV, &usualCrash, nullptr);
  startingUp = false;
  if (!drawable) {
    std::fprintf(stderr, "stopwatch: cannot draw on this display's %d-bit colours\n",
                 window.screen()->depth());
    return 1;
  }
  qt_host::OutsideDestroyWatch destroyWatch(static_cast<std::uint32_t>(window.winId()));
  application.installNativeEventFilter(&destroyWatch);
  form.load();
  if (form.ended()) return window.exitStatus();
  window.show();
  return QGuiApplication::exec();
}

}  // namespace forms
