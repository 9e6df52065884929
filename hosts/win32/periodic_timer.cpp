#include "periodic_timer.h"

namespace win32_host {
namespace {

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
constexpr DWORD CREATE_WAITABLE_TIMER_HIGH_RESOLUTION = 0x00000002;  // Windows 10 1803 and later
#endif

constexpr LONGLONG kTicksPerMs = 10'000;  // due times count 100 ns

}  // namespace

std::unique_ptr<PeriodicTimer> PeriodicTimer::Create() {
  // Older systems refuse the high-resolution flag; they still make a normal timer.
  HANDLE handle =
      CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
  if (!handle) handle = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
  if (!handle) return nullptr;
  return std::unique_ptr<PeriodicTimer>(new PeriodicTimer(handle));
}

PeriodicTimer::~PeriodicTimer() {
  CloseHandle(handle_);
}

bool PeriodicTimer::start(int intervalMs) {
  stop();  // a restart alone need not drop an expiry no wait took: Wine keeps it
  LARGE_INTEGER due;
  due.QuadPart = -intervalMs * kTicksPerMs;  // negative: relative to now
  return SetWaitableTimer(handle_, &due, intervalMs, nullptr, nullptr, FALSE) != 0;
}

void PeriodicTimer::stop() {
  CancelWaitableTimer(handle_);
  WaitForSingleObject(handle_, 0);  // takes an expiry that already happened, so it is not seen later
}

}  // namespace win32_host
