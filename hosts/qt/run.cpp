#include "forms/run.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdio>

#include "forms/form.h"
#include "form_window.h"
#include "product.h"

namespace {

// Qt aborts with a core dump when it cannot reach the X server; look first and say so in one line.
bool DisplayReachable() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool reachable = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return reachable;
}

}  // namespace

namespace forms {

int RunOnNativeHost(Form& form) {
  if (!DisplayReachable()) {
    std::fprintf(stderr, "stopwatch: cannot open the X display\n");
    return 1;
  }
  // The shaped window needs X11, so the program always runs on X (through XWayland on a Wayland session).
  // The program reads no command line of its own; Qt gets just its name and the platform.
  // A tick repaints a 17 x 17 box: sending it is cheaper than sharing memory for it, and a shared-memory
  // flush makes Qt's X reader thread wake for the server's completion event on every tick.
  qputenv("QT_XCB_NO_MITSHM", "1");
  static int argc = 3;
  static char name[] = "stopwatch", platformFlag[] = "-platform", platform[] = "xcb";
  static char* argv[] = {name, platformFlag, platform, nullptr};
  QGuiApplication application(argc, argv);
  // The window's WM class and the desktop file name are the menu entry's id, so the taskbar matches the
  // window to its entry and shows the entry's name and icon.
  QGuiApplication::setApplicationName(QStringLiteral(STOPWATCH_APP_ID));
  QGuiApplication::setDesktopFileName(QStringLiteral(STOPWATCH_APP_ID));

  qt_host::FormWindow window(form);
  return Run(form, window);
}

}  // namespace forms
