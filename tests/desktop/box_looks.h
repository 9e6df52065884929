#pragma once

#include <chrono>

#include "harness/stopwatch_session.h"

// Looks at one box of the window over time, as a person watching a display would.

// Waits for the box to change `changes` times in a row: the display is running.
bool KeepsChanging(const desktop::StopwatchSession& session, desktop::Rect box, int changes = 3);

// Watches the box for a while: nothing there is expected to change, and no event could tell.
bool StaysUnchanged(const desktop::StopwatchSession& session, desktop::Rect box,
                    std::chrono::milliseconds period = std::chrono::milliseconds(600));

// Waits for the box to look other than `before`; returns how it looks then.
std::optional<desktop::Image> WaitForChange(const desktop::StopwatchSession& session, desktop::Rect box,
                                            const desktop::Image& before);
