/*
 * Runs the loop in passes of processEvents(): posted and window-system events first, then one
 * poll() over the descriptors, then the watches, notifiers and timers that are ready. Watches,
 * notifiers and timers sit in plain vectors that callbacks may change in mid-pass, so entries are
 * looked up again before they are served. wakeUp() and interrupt() touch only atomics and the
 * eventfd; the vectors have no lock and are for the loop's thread alone.
 */
#include "poll_event_dispatcher.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <qpa/qwindowsysteminterface.h>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimerEvent>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>

namespace qt_host {
namespace {

short PollEventsOf(const QSocketNotifier& notifier) {
  switch (notifier.type()) {
    case QSocketNotifier::Read:
      return POLLIN;
    case QSocketNotifier::Write:
      return POLLOUT;
    case QSocketNotifier::Exception:
      return POLLPRI;
  }
  return 0;
}

// As Qt's own Unix loop reads poll's answer: a hang-up or an error is news to a reader and to a writer.
bool Answers(const QSocketNotifier& notifier, short revents) {
  switch (notifier.type()) {
    case QSocketNotifier::Read:
      return revents & (POLLIN | POLLHUP | POLLERR);
    case QSocketNotifier::Write:
      return revents & (POLLOUT | POLLERR);
    case QSocketNotifier::Exception:
      return revents & POLLPRI;
  }
  return false;
}

}  // namespace

// Non-blocking, so that draining an empty counter returns at once instead of stopping the loop.
PollEventDispatcher::PollEventDispatcher() : wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  if (wakeFd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
}

PollEventDispatcher::~PollEventDispatcher() {
  close(wakeFd_);
}

void PollEventDispatcher::watch(int fd, std::function<void()> onReadable) {
  // Keeps one entry per descriptor: watching it again replaces the callback.
  unwatch(fd);
  watches_.push_back({fd, std::move(onReadable)});
}

void PollEventDispatcher::unwatch(int fd) {
  std::erase_if(watches_, [fd](const Watch& watch) { return watch.fd == fd; });
}

bool PollEventDispatcher::processEvents(QEventLoop::ProcessEventsFlags flags) {
  // Cleared before anything is delivered, so that an interrupt() from a handler in this pass still
  // counts.
  interrupted_.store(false);
  emit awake();
  QCoreApplication::sendPostedEvents();
  bool handled = QWindowSystemInterface::sendWindowSystemEvents(flags);
  // A handler above asked the loop to stop: return before the pass can sleep.
  if (interrupted_.load()) return handled;

  const bool mayWait = flags.testFlag(QEventLoop::WaitForMoreEvents);
  if (mayWait) {
    if (beforeWaiting_) beforeWaiting_();
    emit aboutToBlock();
  }
  const bool withNotifiers = !flags.testFlag(QEventLoop::ExcludeSocketNotifiers);
  polled_.clear();
  polled_.push_back({wakeFd_, POLLIN, 0});
  const std::size_t firstWatch = polled_.size();
  if (withNotifiers) {
    for (const Watch& watch : watches_) polled_.push_back({watch.fd, POLLIN, 0});
  }
  // Marks where the watches end in polled_: the eventfd is at 0, watches follow from 1, notifiers
  // come last. With two watches, firstWatch is 1 and firstNotifier is 3.
  const std::size_t firstNotifier = polled_.size();
  polledNotifiers_.clear();
  if (withNotifiers) {
    for (QSocketNotifier* notifier : notifiers_) {
      polled_.push_back({static_cast<int>(notifier->socket()), PollEventsOf(*notifier), 0});
      // Filled in step with polled_, so entry i here belongs to polled_[firstNotifier + i].
      polledNotifiers_.push_back(notifier);
    }
  }

  // interrupted_ is read again because the hook or a slot of aboutToBlock() may have set it since
  // the last check; the timeout is then 0.
  const int ready = poll(polled_.data(), polled_.size(), pollTimeoutMs(mayWait && !interrupted_.load()));
  // EINTR only means that a signal cut the wait short: no warning, and the pass goes on to the
  // timers.
  if (ready < 0 && errno != EINTR) qWarning("poll: %s", std::generic_category().message(errno).c_str());
  if (ready > 0) {
    if (polled_.front().revents) {
      wakeUpSent_.store(false);
      std::uint64_t wakeUps = 0;
      [[maybe_unused]] const auto drained = read(wakeFd_, &wakeUps, sizeof wakeUps);
      handled = true;
    }
    if (serveWatches(firstWatch, firstNotifier)) handled = true;
    if (activateNotifiers(firstNotifier)) handled = true;
  }
  if (!flags.testFlag(QEventLoop::X11ExcludeTimers) && activateTimers()) handled = true;
  return handled;
}

// Gives poll() its timeout in milliseconds: 0 looks without waiting, -1 waits for a descriptor
// with no limit.
int PollEventDispatcher::pollTimeoutMs(bool mayWait) const {
  if (!mayWait) return 0;
  if (timers_.empty()) return -1;  // the usual pass while counting: no clock read
  const Clock::time_point now = Clock::now();
  int timeout = -1;
  for (const Timer& timer : timers_) {
    // A timer whose event is being delivered cannot fire in a nested loop, so it must not shorten
    // that loop's wait. If each timer is firing, the result stays -1.
    if (timer.firing) continue;
    // Rounded up, so that the loop never wakes before a timer is due and spins until it is.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(timer.due - now).count();
    // An overdue timer gives 0 and a very distant one is capped to fit an int. With 2.3 ms and 16
    // ms left, the candidates are 3 and 16, and the loop waits 3.
    const int ms = static_cast<int>(std::clamp<std::int64_t>(left, 0, INT32_MAX));
    if (timeout < 0 || ms < timeout) timeout = ms;
  }
  return timeout;
}

bool PollEventDispatcher::serveWatches(std::size_t first, std::size_t end) {
  bool served = false;
  for (std::size_t index = first; index < end; ++index) {
    // Any bit counts, POLLHUP and POLLERR included, so the callback also runs when the other end
    // hangs up.
    if (!polled_[index].revents) continue;
    // A callback may unwatch any descriptor, its own included: each is looked up again before it is served.
    const int fd = polled_[index].fd;
    const auto watch =
        std::find_if(watches_.begin(), watches_.end(), [fd](const Watch& each) { return each.fd == fd; });
    if (watch == watches_.end()) continue;
    // Called through a copy: a callback that unwatches its own descriptor, or adds a watch that
    // makes the vector grow, would otherwise destroy the function while it runs.
    const std::function<void()> onReadable = watch->onReadable;
    onReadable();
    served = true;
  }
  return served;
}

bool PollEventDispatcher::activateNotifiers(std::size_t first) {
  bool activated = false;
  for (std::size_t index = 0; index < polledNotifiers_.size(); ++index) {
    QSocketNotifier* notifier = polledNotifiers_[index];
    // An earlier notifier's slot may have deleted or disabled this one, which unregisters it.
    if (std::find(notifiers_.begin(), notifiers_.end(), notifier) == notifiers_.end()) continue;
    const short revents = polled_[first + index].revents;
    if (revents & POLLNVAL) {
      qWarning("QSocketNotifier: invalid socket %d, disabling it", static_cast<int>(notifier->socket()));
      // Disabling unregisters the notifier; left in the list, its closed descriptor would make
      // each later poll() return at once.
      notifier->setEnabled(false);
      continue;
    }
    if (!Answers(*notifier, revents)) continue;
    QEvent event(QEvent::SockAct);
    QCoreApplication::sendEvent(notifier, &event);
    activated = true;
  }
  return activated;
}

// Gathers the ids of due timers against one clock reading, then delivers their events one by one.
bool PollEventDispatcher::activateTimers() {
  if (timers_.empty()) return false;
  const Clock::time_point now = Clock::now();
  dueTimers_.clear();
  for (const Timer& timer : timers_)
    if (!timer.firing && timer.due <= now) dueTimers_.push_back(timer.id);
  for (const int id : dueTimers_) {
    // Each event may start or stop timers, this one included.
    auto timer =
        std::find_if(timers_.begin(), timers_.end(), [id](const Timer& each) { return each.id == id; });
    if (timer == timers_.end()) continue;
    const Clock::duration interval = std::chrono::milliseconds(timer->intervalMs);
    // Counts from the due time, not from now, so small delays do not add up. A 100 ms timer due at
    // 1000 and served at 1030 is next due at 1100; served at 1150, it would restart from there, at
    // 1250.
    timer->due += interval;
    if (timer->due <= now) timer->due = now + interval;  // late: no catching up
    timer->firing = true;
    QObject* object = timer->object;
    QTimerEvent event(id);
    QCoreApplication::sendEvent(object, &event);
    // The handler may have removed the timer or moved the vector's contents, so the earlier
    // iterator cannot be used.
    timer = std::find_if(timers_.begin(), timers_.end(), [id](const Timer& each) { return each.id == id; });
    if (timer != timers_.end()) timer->firing = false;
  }
  return !dueTimers_.empty();
}

void PollEventDispatcher::registerSocketNotifier(QSocketNotifier* notifier) {
  notifiers_.push_back(notifier);
}

void PollEventDispatcher::unregisterSocketNotifier(QSocketNotifier* notifier) {
  std::erase(notifiers_, notifier);
}

void PollEventDispatcher::registerTimer(int timerId, qint64 interval, Qt::TimerType timerType,
                                        QObject* object) {
  // The first event is due one full interval from now. The timer type is stored only for
  // registeredTimers() to report; it has no effect on timing.
  timers_.push_back(
      {timerId, interval, timerType, object, Clock::now() + std::chrono::milliseconds(interval)});
}

bool PollEventDispatcher::unregisterTimer(int timerId) {
  return std::erase_if(timers_, [timerId](const Timer& timer) { return timer.id == timerId; }) > 0;
}

bool PollEventDispatcher::unregisterTimers(QObject* object) {
  return std::erase_if(timers_, [object](const Timer& timer) { return timer.object == object; }) > 0;
}

QList<QAbstractEventDispatcher::TimerInfo> PollEventDispatcher::registeredTimers(QObject* object) const {
  QList<TimerInfo> found;
  for (const Timer& timer : timers_)
    if (timer.object == object)
      found.append(TimerInfo(timer.id, static_cast<int>(timer.intervalMs), timer.type));
  return found;
}

int PollEventDispatcher::remainingTime(int timerId) {
  const auto timer = std::find_if(timers_.begin(), timers_.end(),
                                  [timerId](const Timer& each) { return each.id == timerId; });
  // -1 stands for an unknown id; an overdue timer gives 0.
  if (timer == timers_.end()) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(timer->due - Clock::now()).count();
  return static_cast<int>(std::max<std::int64_t>(left, 0));
}

void PollEventDispatcher::wakeUp() {
  if (wakeUpSent_.exchange(true)) return;  // one is on its way and not read yet
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = write(wakeFd_, &one, sizeof one);
}

void PollEventDispatcher::interrupt() {
  // The flag serves a pass that is not yet waiting, the wake-up one already in poll().
  interrupted_.store(true);
  wakeUp();
}

}  // namespace qt_host
