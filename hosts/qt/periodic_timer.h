#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

typedef struct _GSource GSource;

namespace qt_host {

class DescriptorWatch;

// A periodic timer on the UI thread that keeps to its interval within the kernel's precision: a timerfd
// watched by the event loop. Qt's own timers wake up to a millisecond late, which shows as jitter in the
// ticks. An expiry that comes late is one tick, however many intervals it missed: late ticks are not made up.
// Where the event loop watches descriptors itself (the Wayland platform's), or runs on glib's (Qt's default
// on Linux, where the timerfd is a source of glib's own), the expiry runs the tick straight from the loop;
// elsewhere a QSocketNotifier watches it.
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
  struct GlibSource;
  void expired();

  std::function<void()> onTick_;
  int fd_;
  DescriptorWatch* loop_ = nullptr;
  GSource* source_ = nullptr;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace qt_host
