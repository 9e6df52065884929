#include "hosts/win32/tick_log.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace win32_host::tick_log {
namespace {

struct Note {
  std::int64_t counter;
  char kind;  // 'S' a timer started, 'T' a tick was delivered
};

// Room for 21 minutes of ticks at 50 a second, in zero-initialised static storage: no allocation per note.
constexpr std::size_t kCapacity = 1 << 16;

class Notes {
 public:
  constexpr Notes() = default;
  Notes(const Notes&) = delete;
  Notes& operator=(const Notes&) = delete;

  void add(char kind) {
    if (count_ == kCapacity) return;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    notes_[count_++] = {now.QuadPart, kind};
  }

  // In nanoseconds, as the Qt host writes them.
  void write() const {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::FILE* file = std::fopen(STOPWATCH_TICK_LOG_FILE, "w");
    if (!file) return;
    for (std::size_t i = 0; i < count_; ++i) {
      const std::int64_t seconds = notes_[i].counter / frequency.QuadPart;
      const std::int64_t rest = notes_[i].counter % frequency.QuadPart;
      const std::int64_t nanoseconds = seconds * 1'000'000'000 + rest * 1'000'000'000 / frequency.QuadPart;
      std::fprintf(file, "%c %lld\n", notes_[i].kind, static_cast<long long>(nanoseconds));
    }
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

}  // namespace win32_host::tick_log
