#include "start_up_guard.h"

#include <unistd.h>

#include <QtGui/qguiapplication_platform.h>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>
#include <QString>
#include <atomic>

#include "product.h"
#include "session_platform.h"

namespace qt_host {
namespace {

QtMessageHandler usualHandler = nullptr;
std::atomic<bool> startingUp = true;
std::atomic<xcb_connection_t*> qtConnection = nullptr;
std::string displayName;
QString platformName;

[[noreturn]] void FailWith(const std::string& cause) {
  const std::string line = STOPWATCH_PROGRAM_NAME ": " + cause + "\n";
  [[maybe_unused]] const auto written = write(STDERR_FILENO, line.data(), line.size());
  _exit(1);
}

// Qt names no reason when its platform plugin fails: the loader's own is found by loading it again.
std::string PlatformPluginFailure() {
  const QString file = PlatformPluginFile(platformName);
  const QStringList folders = QCoreApplication::libraryPaths();
  for (const QString& folder : folders) {
    QLibrary plugin(folder + u'/' + file);
    if (!QFileInfo::exists(plugin.fileName())) continue;
    if (!plugin.load())
      return "cannot load Qt's " + platformName.toStdString() +
             " platform plugin: " + plugin.errorString().toStdString();
    // It loads, so it was its start that failed, which it does only without its display. (The program's
    // own Wayland platform says itself why it cannot start.)
    return "cannot open the X display \"" + displayName + "\": Qt's connection to it failed";
  }
  return "Qt's " + platformName.toStdString() + " platform plugin is not installed; looked for " +
         file.toStdString() + " in " + folders.join(QStringLiteral(", ")).toStdString();
}

void Messages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Qt says something and ends when its connection breaks, whatever the words; the connection tells why.
  if (xcb_connection_t* connection = qtConnection.load(); connection && ConnectionBroke(connection)) {
    if (startingUp)
      FailWith("cannot open the X display \"" + displayName + "\": the connection broke during start-up");
    FailWith(DisplayAnswers() ? "the X server closed this program's connection" : "lost the X display");
  }
  // Qt's own last word here is only "no platform plugin could be initialized", with no reason.
  if (startingUp && type == QtFatalMsg && QGuiApplication::platformName().isEmpty())
    FailWith(PlatformPluginFailure());
  usualHandler(type, context, message);
}

}  // namespace

StartUpGuard::StartUpGuard(const char* platform) {
  platformName = QString::fromLatin1(platform);
  if (platformName == QLatin1String("xcb")) {
    display_.emplace();
    if (!display_->failure().empty()) FailWith(display_->failure());
    if (const char* display = std::getenv("DISPLAY")) displayName = display;
  }
  // Before any thread starts, so no message is said while the handler changes. Qt's messages go on as it
  // wrote them; the handler only names the cause of the two ends that Qt's words leave unnamed.
  usualHandler = qInstallMessageHandler(Messages);
}

StartUpGuard::~StartUpGuard() {
  finish();
}

void StartUpGuard::qtConnected() {
  if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
    qtConnection = x11->connection();
  if (display_) display_->release();
}

void StartUpGuard::finish() {
  startingUp = false;
  if (display_) display_->release();
}

}  // namespace qt_host
