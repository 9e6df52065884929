#pragma once

namespace forms {

// Told when a timer starts and stops and when the host delivers each of its ticks. The program runs without
// one; a benchmark installs one to note the time of every tick.
class TimerProbe {
 public:
  virtual ~TimerProbe() = default;
  virtual void started() = 0;
  virtual void delivered() = 0;
  virtual void stopped() = 0;
};

// The probe every timer tells from now on; null for none.
void InstallTimerProbe(TimerProbe* probe);

}  // namespace forms
