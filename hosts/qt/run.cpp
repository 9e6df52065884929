#include "forms/run.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdio>

#include "forms/form.h"
#include "hosts/qt/drawable_check.h"
#include "hosts/qt/form_window.h"
#include "hosts/qt/outside_destroy_watch.h"
#include "hosts/qt/start_up_guard.h"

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
  qt_host::StartUpGuard guard;
  QGuiApplication application(argc, argv);

  qt_host::FormWindow window(form);
  form.attach(&window);
  window.create();  // the load hook needs the native window, before it is first shown
  const bool drawable = qt_host::CanDrawOn(window);  // a failed trial's warnings go nowhere
  guard.finish();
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
