#pragma once

#include <string_view>

namespace forms {

class Timer;

// What a host announces of a timer's starts and stops: once the event that changed it is handled, and only
// where it runs otherwise than when last announced, so a start and a stop within one event say nothing and
// each start and each stop is announced once.
class TimerAnnouncements {
 public:
  // From the host's timerChanged. True for the first change since the last take(): the host then schedules
  // one.
  bool note(const Timer& timer);
  // What to announce now ("Started", "Stopped"), or nothing.
  std::string_view take();

 private:
  const Timer* changed_ = nullptr;  // its start or stop is yet to be announced
  bool announcedRunning_ = false;   // whether that timer ran when last announced
};

}  // namespace forms
