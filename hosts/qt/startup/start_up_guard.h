#pragma once

#include <QtGlobal>
#include <optional>
#include <string>

#include "x11/display_hold.h"

namespace qt_host {

// Holds Qt's start-up, from before the application object to the native window, to what the program
// promises: every way of not getting the display ends with one line on stderr that names the cause, and
// status 1. Qt's own messages pass on as Qt wrote them. A display lost, or a connection closed by the
// server, is told in one line after start-up too.
class StartUpGuard {
 public:
  // On X, connects to the display first, before any thread starts, and ends the program at once if it
  // cannot. `platform` is the Qt platform plugin the program asks for.
  explicit StartUpGuard(const char* platform);
  ~StartUpGuard();
  StartUpGuard(const StartUpGuard&) = delete;
  StartUpGuard& operator=(const StartUpGuard&) = delete;

  // Qt's own connection is up: the program's may go.
  void qtConnected();
  // The native window exists: start-up is over.
  void finish();

 private:
  std::optional<DisplayHold> display_;  // on X
};

}  // namespace qt_host
