#pragma once

#include <poll.h>

#include <QAbstractEventDispatcher>
#include <atomic>
#include <chrono>
#include <functional>
#include <vector>

#include "descriptor_watch.h"

namespace qt_host {

// The UI thread's event loop on Wayland: one poll() over the compositor's socket, the tick's timer, Qt's
// socket notifiers and a wake-up eventfd, then Qt's posted and window-system events and its timers. Glib's
// loop, Qt's default, prepares and checks each of Qt's five sources on every pass and takes its context's
// lock around each step: as much work again as the tick itself. Descriptors watched through DescriptorWatch
// are served straight from the wait; `beforeWaiting` runs each time the loop is about to sleep.
class PollEventDispatcher final : public QAbstractEventDispatcher, public DescriptorWatch {
 public:
  PollEventDispatcher();
  ~PollEventDispatcher() override;

  void beforeWaiting(std::function<void()> hook) { beforeWaiting_ = std::move(hook); }
  void watch(int fd, std::function<void()> onReadable) override;
  void unwatch(int fd) override;

  bool processEvents(QEventLoop::ProcessEventsFlags flags) override;
  void registerSocketNotifier(QSocketNotifier* notifier) override;
  void unregisterSocketNotifier(QSocketNotifier* notifier) override;
  void registerTimer(int timerId, qint64 interval, Qt::TimerType timerType, QObject* object) override;
  bool unregisterTimer(int timerId) override;
  bool unregisterTimers(QObject* object) override;
  QList<TimerInfo> registeredTimers(QObject* object) const override;
  int remainingTime(int timerId) override;
  void wakeUp() override;
  void interrupt() override;

 private:
  using Clock = std::chrono::steady_clock;
  struct Watch {
    int fd;
    std::function<void()> onReadable;
  };
  struct Timer {
    int id;
    qint64 intervalMs;
    Qt::TimerType type;
    QObject* object;
    Clock::time_point due;
    bool firing = false;  // its event is being delivered: a loop run inside it must not deliver it again
  };

  int pollTimeoutMs(bool mayWait) const;
  bool serveWatches(std::size_t first, std::size_t end);
  bool activateNotifiers(std::size_t first);
  bool activateTimers();

  int wakeFd_;
  std::atomic<bool> wakeUpSent_{false};
  std::atomic<bool> interrupted_{false};
  std::function<void()> beforeWaiting_;
  std::vector<Watch> watches_;
  std::vector<QSocketNotifier*> notifiers_;
  std::vector<Timer> timers_;
  // Kept between passes, so that a pass allocates nothing.
  std::vector<pollfd> polled_;
  std::vector<QSocketNotifier*> polledNotifiers_;
  std::vector<int> dueTimers_;
};

}  // namespace qt_host
