#pragma once

#include "forms/label.h"
#include "forms/timer.h"

namespace timekeeping {

inline constexpr const char* kStartText = "Start";  // shown while stopped: the next click starts
inline constexpr const char* kStopText = "Stop";    // shown while running: the next click stops

// The start/stop hot spot: its text and the timer's enabled flag are the run state's only store.
void cmdstart_Click(forms::Label& cmdstart, forms::Timer& Timer);

}  // namespace timekeeping
