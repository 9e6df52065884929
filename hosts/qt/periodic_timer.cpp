#include "periodic_timer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace qt_host {
namespace {

itimerspec Every(int intervalMs) {
  const timespec interval{intervalMs / 1000, (intervalMs % 1000) * 1'000'000L};
  return {interval, interval};
}

}  // namespace

PeriodicTimer::PeriodicTimer(std::function<void()> onTick)
    : onTick_(std::move(onTick)), fd_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
  if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "timerfd_create");
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { expired(); });
}

PeriodicTimer::~PeriodicTimer() {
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
