#pragma once

#include <string>

struct xcb_connection_t;

namespace qt_host {

// The program's own connection to the X display, made before Qt's and held until Qt's is up. It finds what
// is wrong with a display, in words a user can act on, before Qt tries it; and while it is held, a freshly
// started server, which resets when its last client leaves, cannot reset between the two connections.
class DisplayHold {
 public:
  // Connects to the display that DISPLAY names. Must run before any other thread starts.
  DisplayHold();
  ~DisplayHold();
  DisplayHold(const DisplayHold&) = delete;
  DisplayHold& operator=(const DisplayHold&) = delete;

  // Why there is no connection, as the end of a sentence begun with the program's name; empty if there is.
  const std::string& failure() const { return failure_; }
  void release();

 private:
  xcb_connection_t* connection_ = nullptr;
  std::string failure_;
};

// Whether an X connection has failed: libxcb keeps a connection's error for good.
bool ConnectionBroke(xcb_connection_t* connection);

// Whether a new connection to the display that DISPLAY names is let in: the server is still there.
bool DisplayAnswers();

}  // namespace qt_host
