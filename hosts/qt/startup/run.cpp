#include "forms/run.h"

#include <QGuiApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "address_space_room.h"
#include "form_window.h"
#include "forms/form.h"
#include "product.h"
#include "session_platform.h"
#include "standard_descriptors.h"
#include "start_up_guard.h"
#include "start_up_threads.h"
#include "translations/messages.h"

namespace forms {

int RunOnNativeHost(Form& form) {
  qt_host::OpenClosedStandardDescriptors();  // before anything else opens one
  if (const std::optional<std::string> shortage = qt_host::AddressSpaceShortage()) {
    std::fprintf(stderr, STOPWATCH_PROGRAM_NAME ": %s\n", shortage->c_str());
    return 1;
  }
  // The program reads no command line of its own; Qt gets just its name and the platform.
  const qt_host::PlatformChoice choice = qt_host::ChoosePlatform();
  if (!choice.fallbackReason.empty())
    std::fprintf(stderr, STOPWATCH_PROGRAM_NAME ": %s: running through XWayland\n",
                 choice.fallbackReason.c_str());
  // Where Qt's backing store paints (another visual, or after a move to a screen of another ratio), a tick
  // flushes a 17 x 17 box: sending it is cheaper than sharing memory for it, and a shared-memory flush makes
  // Qt's X reader thread wake for the server's completion event on every tick. Qt's xcb plugin has no other
  // switch for it than this variable, read once as it connects. It is set before any thread starts (the
  // display check below still finds the process alone) and never changed again, so no thread reads the
  // environment while it changes; the program starts no other process that would inherit it.
  if (std::string_view(choice.platform) == "xcb") qputenv("QT_XCB_NO_MITSHM", "1");
  static int argc = 3;
  static char name[] = "stopwatch", platformFlag[] = "-platform", platform[16] = {};
  std::strncpy(platform, choice.platform, sizeof platform - 1);
  static char* argv[] = {name, platformFlag, platform, nullptr};
  qt_host::StartUpGuard guard(platform);  // first: it connects before any thread starts
  std::jthread fontConfiguration = qt_host::ReadFontConfiguration();  // while Qt starts
  QGuiApplication application(argc, argv);
  guard.qtConnected();
  // The window's WM class and the desktop file name are the menu entry's id, so the taskbar matches the
  // window to its entry and shows the entry's name and icon.
  QGuiApplication::setApplicationName(QStringLiteral(STOPWATCH_APP_ID));
  QGuiApplication::setDesktopFileName(QStringLiteral(STOPWATCH_APP_ID));
  const std::jthread sessionBus = qt_host::ConnectSessionBus();
  // What a screen reader is told comes in the language gettext would choose. QGuiApplication has set the
  // locale from the environment (setlocale(LC_ALL, "")), so the messages category names the user's.
  form.setMessages(translations::Messages::ForLanguages(
      translations::GettextLanguages(std::setlocale(LC_MESSAGES, nullptr), std::getenv("LANGUAGE"))));

  int status;
  {
    qt_host::FormWindow window(form, &guard, std::move(fontConfiguration));
    status = Run(form, window);
  }
  return status;
}

}  // namespace forms
