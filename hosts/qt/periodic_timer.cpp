#include "periodic_timer.h"

#include <glib.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

#include <QAbstractEventDispatcher>

#include "descriptor_watch.h"

namespace qt_host {
namespace {

itimerspec Every(int intervalMs) {
  const timespec interval{intervalMs / 1000, (intervalMs % 1000) * 1'000'000L};
  return {interval, interval};
}

bool QtLoopRunsOnGlib() {
  const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  return dispatcher && dispatcher->inherits("QEventDispatcherGlib");
}

}  // namespace

// Dispatched by glib once the timerfd is readable: the tick comes without Qt's socket-notifier event, its
// delivery through the application's notify and its signal, which cost about as much again as the tick.
struct PeriodicTimer::GlibSource {
  GSource source;
  PeriodicTimer* timer;

  static gboolean dispatch(GSource* source, GSourceFunc, gpointer) {
    reinterpret_cast<GlibSource*>(source)->timer->expired();
    return G_SOURCE_CONTINUE;
  }
};

PeriodicTimer::PeriodicTimer(std::function<void()> onTick)
    : onTick_(std::move(onTick)), fd_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
  if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "timerfd_create");
  if (auto* loop = dynamic_cast<DescriptorWatch*>(QAbstractEventDispatcher::instance())) {
    loop->watch(fd_, [this] { expired(); });
    loop_ = loop;
    return;
  }
  if (QtLoopRunsOnGlib()) {
    // No prepare or check: glib dispatches a source whose descriptor has the events asked for.
    static GSourceFuncs functions{nullptr, nullptr, &GlibSource::dispatch, nullptr, nullptr, nullptr};
    source_ = g_source_new(&functions, sizeof(GlibSource));
    reinterpret_cast<GlibSource*>(source_)->timer = this;
    g_source_add_unix_fd(source_, fd_, G_IO_IN);
    // A source that may not recurse is taken out of the poll for its dispatch and put back after, and each
    // change wakes the loop once more: two writes and a pass of the loop a tick. The expiry is read before
    // the tick runs, so a loop the tick ran would find nothing to dispatch.
    g_source_set_can_recurse(source_, TRUE);
    // The UI thread's context, which Qt's loop runs: its thread default, or the default where that is null.
    g_source_attach(source_, g_main_context_get_thread_default());
    return;
  }
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { expired(); });
}

PeriodicTimer::~PeriodicTimer() {
  if (loop_) loop_->unwatch(fd_);
  if (source_) {
    g_source_destroy(source_);
    g_source_unref(source_);
  }
  notifier_.reset();
  close(fd_);
}

void PeriodicTimer::start(int intervalMs) {
  const itimerspec every = Every(intervalMs);
  timerfd_settime(fd_, 0, &every, nullptr);
}

void PeriodicTimer::stop() {
  const itimerspec disarmed{};
  timerfd_settime(fd_, 0, &disarmed, nullptr);  // also forgets expiries not read yet
}

void PeriodicTimer::expired() {
  std::uint64_t expiries = 0;
  if (read(fd_, &expiries, sizeof expiries) != sizeof expiries) return;  // stopped since the wakeup
  onTick_();
}

}  // namespace qt_host
