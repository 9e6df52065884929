#pragma once

// Benchmark-only: with STOPWATCH_TICK_LOG the host notes on CLOCK_MONOTONIC when each timer starts and when
// each tick is delivered, in memory, and writes the notes to STOPWATCH_TICK_LOG_FILE (fixed when the program
// is built) as the program exits. The shipped program is built without it: then these calls are empty.

namespace qt_host::tick_log {

#ifdef STOPWATCH_TICK_LOG
void TimerStarted();
void TickDelivered();
#else
inline void TimerStarted() {}
inline void TickDelivered() {}
#endif

}  // namespace qt_host::tick_log
