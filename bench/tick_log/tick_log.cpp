#include "bench/tick_log/tick_log.h"

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace tick_log {
namespace {

struct Note {
  std::int64_t nanoseconds;
  char kind;  // 'S' a timer started, 'T' a tick was delivered
};

// Room for 21 minutes of ticks at 50 a second. The notes live in zero-initialised static storage, so the
// pages that no note has reached yet cost no memory, and a note costs no allocation.
constexpr std::size_t kCapacity = 1 << 16;

class Notes {
 public:
  constexpr Notes() = default;
  Notes(const Notes&) = delete;
  Notes& operator=(const Notes&) = delete;
  ~Notes() { write(); }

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

 private:
  Note notes_[kCapacity]{};
  std::size_t count_ = 0;
};

constinit Notes notes;

}  // namespace

void TimerStarted() {
  notes.add('S');
}
void TickDelivered() {
  notes.add('T');
}
void TimerStopped() {
  notes.write();
}

}  // namespace tick_log
