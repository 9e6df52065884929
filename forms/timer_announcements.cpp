#include "forms/timer_announcements.h"

#include <utility>

#include "forms/timer.h"

namespace forms {

bool TimerAnnouncements::note(const Timer& timer) {
  const AccessibleAnnouncements& words = timer.announcements();
  if (!*words.started && !*words.stopped) return false;
  const bool first = !pending();
  changed_ = &timer;
  return first;
}

bool TimerAnnouncements::noteClick(std::string_view words) {
  if (words.empty()) return false;
  const bool first = !pending();
  clicked_ = words;
  return first;
}

std::string_view TimerAnnouncements::take() {
  const Timer* timer = std::exchange(changed_, nullptr);
  const std::string_view clicked = std::exchange(clicked_, {});
  if (!timer) return clicked;
  if (timer->enabled() == announcedRunning_) return {};
  announcedRunning_ = timer->enabled();
  return announcedRunning_ ? timer->announcements().started : timer->announcements().stopped;
}

}  // namespace forms
