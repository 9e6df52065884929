#pragma once

#include <chrono>
#include <functional>

namespace desktop {

using namespace std::chrono_literals;

// Generous limits: the machines that run these tests are shared and can be slow.
inline constexpr std::chrono::milliseconds kConditionTimeout = 15s;
inline constexpr std::chrono::milliseconds kProcessTimeout = 20s;

// Polls `condition` until it holds or `timeout` passes; returns whether it held.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kConditionTimeout);

// Polls `condition` for `period`; returns whether it held at every look. For checking that something does
// not happen, where there is no event to wait for.
bool HoldsThroughout(const std::function<bool()>& condition, std::chrono::milliseconds period);

}  // namespace desktop
