#include "harness/wait.h"

#include <thread>

namespace desktop {
namespace {

constexpr auto kPollInterval = 10ms;

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

bool HoldsThroughout(const std::function<bool()>& condition, std::chrono::milliseconds period) {
  const auto end = std::chrono::steady_clock::now() + period;
  do {
    if (!condition()) return false;
    std::this_thread::sleep_for(kPollInterval);
  } while (std::chrono::steady_clock::now() < end);
  return condition();
}

}  // namespace desktop
