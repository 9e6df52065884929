#pragma once

#include <X11/Xlib.h>

#include <string>

#include "harness/x_connection.h"

namespace desktop {

// Watches a program's window for what input leaves no picture of: that the program has caught up with its
// input queue, that it asked the window manager to move it, and that the manager took the pointer for that.
class WindowWatch {
 public:
  WindowWatch(const std::string& display, Window client);

  // Two _NET_WM_PING round trips: once the second answer comes, the program has handled every event
  // that reached it before the first ping. False if the program does not answer.
  bool waitUntilCaughtUp();
  // Forgets the move requests and grabs seen so far.
  void forget();
  // Whether the program has sent _NET_WM_MOVERESIZE for its window since forget().
  bool moveRequested();
  // Waits for the window manager's move to be under way: a move request, then a pointer grab that takes
  // the pointer from the window. (A window manager's click-to-focus grab can come before the request.)
  bool waitForWindowManagerMove();

 private:
  bool ping();
  void readEvents();

  XConnection x_;
  Window client_;
  long last_ping_ = 0;
  long answered_ping_ = 0;
  bool move_requested_ = false;
  bool grabbed_for_move_ = false;
};

}  // namespace desktop
