#include "forms/timer.h"

#include "forms/form.h"
#include "forms/timer_probe.h"

namespace forms {
namespace {

TimerProbe* installedProbe = nullptr;

}  // namespace

void InstallTimerProbe(TimerProbe* probe) {
  installedProbe = probe;
}

Timer::Timer(Form& owner, const TimerSpec& spec)
    : owner_(owner), name_(spec.name), intervalMs_(spec.intervalMs), announcements_(spec.announcements) {
  owner_.add(*this);
}

void Timer::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled && installedProbe) installedProbe->started();
  owner_.timerChanged(*this);
  if (!enabled && installedProbe) installedProbe->stopped();
}

void Timer::tick() {
  if (installedProbe) installedProbe->delivered();
  if (enabled_ && Tick) owner_.dispatch(Tick);
}

}  // namespace forms
