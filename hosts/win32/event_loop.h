#pragma once

#include <windows.h>

#include "tick_timers.h"

namespace win32_host {

// The user-interface thread's event loop: waits for a message or a timer expiry, whichever comes first.
class EventLoop {
 public:
  explicit EventLoop(TickTimers& ticks) : ticks_(ticks) {}

  // Waits up to `timeoutMs` for a message or an expiry, then delivers the tick of the expired timer and every
  // message already queued. False once WM_QUIT has been taken from the queue.
  bool processEvents(DWORD timeoutMs);
  // Processes events until WM_QUIT; returns its exit code.
  int run();

 private:
  TickTimers& ticks_;
  bool quit_ = false;
  int exitCode_ = 0;
};

}  // namespace win32_host
