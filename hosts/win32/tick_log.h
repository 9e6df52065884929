#pragma once

// Benchmark-only: with STOPWATCH_TICK_LOG the host notes, on the performance counter, when each timer starts
// and when each tick is delivered, in memory, and writes all the notes so far to STOPWATCH_TICK_LOG_FILE
// (fixed when the program is built) whenever a timer stops: the program ends through ExitProcess, which runs
// no destructor. The shipped program is built without it: then these calls are empty.

namespace win32_host::tick_log {

#ifdef STOPWATCH_TICK_LOG
void TimerStarted();
void TickDelivered();
void TimerStopped();
#else
inline void TimerStarted() {}
inline void TickDelivered() {}
inline void TimerStopped() {}
#endif

}  // namespace win32_host::tick_log
