// The floor for tick cadence: a bare 20 ms timerfd on CLOCK_MONOTONIC, read in a loop for a given number of
// seconds. Writes the same notes as the stopwatch's tick log: "S <ns>" when the timer starts, "T <ns>" for
// each read that returned an expiry.

#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::int64_t kIntervalNs = 20'000'000;

std::int64_t Now() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

timespec ToTimespec(std::int64_t ns) {
  return {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: timerfd_ticks SECONDS OUTPUT\n");
    return 2;
  }
  const std::int64_t seconds = std::atoll(argv[1]);
  const std::size_t ticks = static_cast<std::size_t>(seconds * 1'000'000'000 / kIntervalNs);
  std::vector<std::int64_t> times;
  times.reserve(ticks);

  const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
  if (timer < 0) return std::perror("timerfd_create"), 1;
  // Started the way a QTimer is: a fresh interval from now.
  const std::int64_t start = Now();
  itimerspec period{ToTimespec(kIntervalNs), ToTimespec(start + kIntervalNs)};
  if (timerfd_settime(timer, TFD_TIMER_ABSTIME, &period, nullptr) != 0)
    return std::perror("timerfd_settime"), 1;

  while (times.size() < ticks) {
    std::uint64_t expiries = 0;
    if (read(timer, &expiries, sizeof expiries) != sizeof expiries) return std::perror("read"), 1;
    times.push_back(Now());
  }

  std::FILE* output = std::fopen(argv[2], "w");
  if (!output) return std::perror(argv[2]), 1;
  std::fprintf(output, "S %lld\n", static_cast<long long>(start));
  for (const std::int64_t t : times) std::fprintf(output, "T %lld\n", static_cast<long long>(t));
  return std::fclose(output) == 0 ? 0 : 1;
}
