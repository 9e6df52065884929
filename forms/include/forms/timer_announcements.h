#pragma once

#include <string_view>

namespace forms {

class Timer;

// What a host announces of a timer's starts and stops and of the clicks that announce: once the event that
// made them is handled. A timer is announced only where it runs otherwise than when last announced, so a
// start and a stop within one event say nothing and each start and each stop is announced once; a click's
// own words are said only where no timer started or stopped in its event.
class TimerAnnouncements {
 public:
  // From the host's timerChanged. True for the first notice since the last take(): the host then schedules
  // one.
  bool note(const Timer& timer);
  // From the host's labelClicked, with the form's words for that click (nothing where it has none); true as
  // for note().
  bool noteClick(std::string_view words);
  // What to announce now ("Started", "Stopped", a click's words), or nothing.
  std::string_view take();

 private:
  bool pending() const { return changed_ || !clicked_.empty(); }

  const Timer* changed_ = nullptr;  // its start or stop is yet to be announced
  std::string_view clicked_;        // the words of the event's click
  bool announcedRunning_ = false;   // whether that timer ran when last announced
};

}  // namespace forms
