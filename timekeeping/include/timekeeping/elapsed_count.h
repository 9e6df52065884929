#pragma once

#include "forms/label.h"

namespace timekeeping {

// The three counter displays. Their text is the count's only store.
struct CounterDisplays {
  forms::Label& lblmin;
  forms::Label& lblsec;
  forms::Label& lblmilsec;
};

// The tick and seconds displays both carry at this value; the tick display shows it for one whole tick.
inline constexpr double kCarryLimit = 60;
inline constexpr const char* kZeroText = "0";

// One timer tick: advance the ticks, carrying into the seconds on the tick after 60.
void Timer_Timer(const CounterDisplays& displays);
// The seconds display's text changed: at 60 it goes back to 0 and the minutes go up by one.
void lblsec_Change(const CounterDisplays& displays);
// The reset hot spot: every display back to 0, the run state untouched.
void cmdreset_Click(const CounterDisplays& displays);

}  // namespace timekeeping
