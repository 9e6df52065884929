#pragma once

#include <functional>
#include <string_view>

#include "forms/accessible.h"

namespace forms {

class Form;

struct TimerSpec {
  const char* name;
  int intervalMs;  // a timer is created disabled
  AccessibleAnnouncements announcements{};
};

// A periodic timer on the user-interface thread; the host delivers its ticks while it is enabled.
class Timer {
 public:
  Timer(Form& owner, const TimerSpec& spec);
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  std::string_view name() const { return name_; }
  int interval() const { return intervalMs_; }
  bool enabled() const { return enabled_; }
  const AccessibleAnnouncements& announcements() const { return announcements_; }
  // Enabling starts a fresh interval; disabling stops the ticks at once.
  void setEnabled(bool enabled);

  // Called by the host when an interval has passed; runs Tick only while enabled.
  void tick();

  std::function<void()> Tick;

 private:
  Form& owner_;
  std::string_view name_;
  int intervalMs_;
  AccessibleAnnouncements announcements_;
  bool enabled_ = false;
};

}  // namespace forms
