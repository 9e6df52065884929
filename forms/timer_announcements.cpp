#include "forms/timer_announcements.h"

#include <utility>

#include "forms/timer.h"

namespace forms {

bool TimerAnnouncements::note(const Timer& timer) {
  const AccessibleAnnouncements& words = timer.announcements();
  if (!*words.started && !*words.stopped) return false;
  return std::exchange(changed_, &timer) == nullptr;
}

std::string_view TimerAnnouncements::take() {
  const Timer* timer = std::exchange(changed_, nullptr);
  if (!timer || timer->enabled() == announcedRunning_) return {};
  announcedRunning_ = timer->enabled();
  return announcedRunning_ ? timer->announcements().started : timer->announcements().stopped;
}

}  // namespace forms
