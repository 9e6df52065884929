#include "address_space_room.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

namespace qt_host {
namespace {

// What a start maps beyond what is mapped when the check runs, measured as the peak of starts with no limit
// (VmPeak once the window shows, less VmSize at the check): the stacks of the four threads whose stacks are
// mapped at once (the font configuration's and the session bus's, whose stacks the C library keeps for reuse,
// and Qt's X reader and D-Bus threads), and some 267 MiB besides, most of it the malloc arenas the threads
// reserve, 64 MiB each, and at its peak one more such reservation on the way to its alignment.
constexpr std::uint64_t kStartThreadStacks = 4;
constexpr std::uint64_t kStartBesidesStacksKb = 273'016;

// Kilobytes mapped now, or nothing where /proc cannot tell.
std::optional<std::uint64_t> MappedKb() {
  std::uint64_t pages = 0;
  if (!(std::ifstream("/proc/self/statm") >> pages)) return std::nullopt;
  return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE)) / 1024;
}

// The stack a thread gets when it asks for none, as Qt's and the C++ library's threads do: the C library
// takes it from the stack limit (`ulimit -s`).
std::uint64_t DefaultThreadStackKb() {
  pthread_attr_t attributes;
  std::size_t size = 0;
  if (pthread_getattr_default_np(&attributes) == 0) {
    pthread_attr_getstacksize(&attributes, &size);
    pthread_attr_destroy(&attributes);
  }
  return size / 1024;
}

}  // namespace

std::optional<std::string> AddressSpaceShortage() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  const std::optional<std::uint64_t> mapped = MappedKb();
  if (!mapped) return std::nullopt;
  const std::uint64_t limitKb = limit.rlim_cur / 1024;
  const std::uint64_t startKb = *mapped + kStartThreadStacks * DefaultThreadStackKb() + kStartBesidesStacksKb;
  if (limitKb >= startKb) return std::nullopt;
  return "the address-space limit (ulimit -v) of " + std::to_string(limitKb) +
         " kB leaves too little to start, which takes " + std::to_string(startKb) + " kB";
}

}  // namespace qt_host
