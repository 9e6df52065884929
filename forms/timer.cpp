#include "forms/timer.h"

#include "forms/form.h"

namespace forms {

Timer::Timer(Form& owner, const TimerSpec& spec)
    : owner_(owner), name_(spec.name), intervalMs_(spec.intervalMs) {
  owner_.add(*this);
}

void Timer::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  owner_.timerChanged(*this);
}

void Timer::tick() {
  if (enabled_ && Tick) owner_.dispatch(Tick);
}

}  // namespace forms
