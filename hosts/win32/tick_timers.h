#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "forms/timer.h"
#include "periodic_timer.h"

namespace win32_host {

// Delivers the form timers' ticks on the user-interface thread at their nominal intervals. An enabled timer
// runs a periodic waitable timer that the event loop waits on, one tick per expiry it sees; where no waitable
// timer can be made, a window timer stands in. A modal loop of the system's, such as the one moving the
// window, dispatches messages but waits on nothing of ours: while one runs, a fast window timer polls the
// waitable timers instead.
class TickTimers {
 public:
  explicit TickTimers(const std::vector<forms::Timer*>& timers);
  TickTimers(const TickTimers&) = delete;
  TickTimers& operator=(const TickTimers&) = delete;
  ~TickTimers();

  // The window whose WM_TIMER messages carry the window timers.
  void attach(HWND window);
  // The timer was enabled (a fresh interval starts) or disabled (no tick after this).
  void changed(const forms::Timer& timer);
  void stopAll();

  // The running waitable timers' handles, for the event loop to wait on.
  const std::vector<HANDLE>& waitHandles() const { return waitHandles_; }
  // The event loop saw `handle` signalled.
  void expired(HANDLE handle);

  // A modal loop of the system's starts and ends: a caption press, whose move loop (WM_ENTERSIZEMOVE to
  // WM_EXITSIZEMOVE) runs inside it, or a move or size loop on its own. They may nest.
  void enterModalLoop();
  void leaveModalLoop();
  // WM_TIMER: true if `id` was one of ours.
  bool windowTimer(UINT_PTR id);

 private:
  struct Slot {
    forms::Timer* timer;
    std::unique_ptr<PeriodicTimer> waitable;  // null: the window timer stands in
    bool running = false;
  };

  void start(std::size_t index);
  void stop(std::size_t index);
  void pollExpiries();
  void update();

  std::vector<Slot> slots_;
  std::vector<HANDLE> waitHandles_;
  HWND window_ = nullptr;
  int modalLoops_ = 0;  // how many are running
  bool polling_ = false;
};

}  // namespace win32_host
