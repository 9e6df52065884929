#pragma once

#include <signal.h>

#include <QByteArray>
#include <QtGlobal>
#include <optional>

namespace qt_host {

// Holds Qt's start-up, from before the application object to the native window, to what the program
// promises: every way of not getting the display ends in one line on stderr and status 1, nothing else is
// said, and nothing is made on disk. finish() ends the hold; the lost display is still reported in one line
// after it.
class StartUpGuard {
 public:
  StartUpGuard();
  ~StartUpGuard();
  StartUpGuard(const StartUpGuard&) = delete;
  StartUpGuard& operator=(const StartUpGuard&) = delete;
  void finish();

 private:
  bool finished_ = false;
  std::optional<QByteArray> temporaryFolder_;  // TMPDIR as it was, where it was changed
  bool hadTemporaryFolder_ = false;
  struct sigaction usualCrash_ {};
};

}  // namespace qt_host
