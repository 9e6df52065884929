#pragma once

#include <windows.h>

#include <memory>

namespace win32_host {

// A periodic waitable timer for a thread to wait on, of high resolution where the system offers one (window
// timers are rounded up to the system's clock tick, 15.6 ms by default). It resets on each successful wait,
// so expiries that no wait saw collapse into one: a late tick is not made up.
class PeriodicTimer {
 public:
  // Null where the system cannot make a waitable timer.
  static std::unique_ptr<PeriodicTimer> Create();

  PeriodicTimer(const PeriodicTimer&) = delete;
  PeriodicTimer& operator=(const PeriodicTimer&) = delete;
  ~PeriodicTimer();

  // Starts a fresh period: the first expiry one interval from now. An expiry not yet waited for is dropped.
  bool start(int intervalMs);
  // No more expiries, and one that already happened but was not waited for is dropped.
  void stop();
  HANDLE handle() const { return handle_; }

 private:
  explicit PeriodicTimer(HANDLE handle) : handle_(handle) {}

  HANDLE handle_;
};

}  // namespace win32_host
