// A timer probe installed before main runs: it notes on the steady clock when each timer starts and when
// each tick is delivered, in memory, and writes every note so far to STOPWATCH_TICK_LOG_FILE (fixed when the
// program is built) whenever a timer stops and when the program exits normally; a Windows program may end
// through ExitProcess, which runs no destructor.

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "forms/timer_probe.h"

namespace {

struct Note {
  std::int64_t nanoseconds;
  char kind;  // 'S' a timer started, 'T' a tick was delivered
};

// Room for 21 minutes of ticks at 50 a second. The notes live in zero-initialised static storage, so the
// pages that no note has reached yet cost no memory, and a note costs no allocation.
constexpr std::size_t kCapacity = 1 << 16;

class TickLog final : public forms::TimerProbe {
 public:
  constexpr TickLog() = default;
  TickLog(const TickLog&) = delete;
  TickLog& operator=(const TickLog&) = delete;
  ~TickLog() override { write(); }

  void started() override { add('S'); }
  void delivered() override { add('T'); }
  void stopped() override { write(); }

 private:
  void add(char kind) {
    if (count_ == kCapacity) return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();  // CLOCK_MONOTONIC, or the
    notes_[count_++] = {std::chrono::duration_cast<std::chrono::nanoseconds>(now).count(), kind};  // counter
  }

  void write() const {
    std::FILE* file = std::fopen(STOPWATCH_TICK_LOG_FILE, "w");
    if (!file) return;
    for (std::size_t i = 0; i < count_; ++i)
      std::fprintf(file, "%c %lld\n", notes_[i].kind, static_cast<long long>(notes_[i].nanoseconds));
    std::fclose(file);
  }

  Note notes_[kCapacity]{};
  std::size_t count_ = 0;
};

constinit TickLog tickLog;

const bool installed = (forms::InstallTimerProbe(&tickLog), true);

}  // namespace
