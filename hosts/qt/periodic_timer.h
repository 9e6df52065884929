#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace qt_host {

// A periodic timer on the UI thread that keeps to its interval within the kernel's precision: a timerfd
// watched by the event loop. Qt's own timers wake up to a millisecond late, which shows as jitter in the
// ticks. An expiry that comes late is one tick, however many intervals it missed: late ticks are not made up.
// Every Linux since 2.6.25 has timerfd; failing to make one (no file descriptors left) throws.
class PeriodicTimer {
 public:
  explicit PeriodicTimer(std::function<void()> onTick);
  ~PeriodicTimer();
  PeriodicTimer(const PeriodicTimer&) = delete;
  PeriodicTimer& operator=(const PeriodicTimer&) = delete;

  void start(int intervalMs);  // the first tick one interval from now
  void stop();                 // no tick after this, not even one already due

 private:
  void expired();

  std::function<void()> onTick_;
  int fd_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace qt_host
