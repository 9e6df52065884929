#pragma once

// Benchmark-only: with STOPWATCH_TICK_LOG a host notes on the steady clock when each timer starts and when
// each tick is delivered, in memory, and writes every note so far to STOPWATCH_TICK_LOG_FILE (fixed when the
// program is built) whenever a timer stops and when the program exits normally; a Windows program may end
// through ExitProcess, which runs no destructor. The shipped program is built without it: then these calls
// are empty.

namespace tick_log {

#ifdef STOPWATCH_TICK_LOG
void TimerStarted();
void TickDelivered();
void TimerStopped();
#else
inline void TimerStarted() {}
inline void TickDelivered() {}
inline void TimerStopped() {}
#endif

}  // namespace tick_log
