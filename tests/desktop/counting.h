#pragma once

#include <gtest/gtest.h>  // before Xlib's headers, whose macros clash with gtest's names

#include "harness/stopwatch_session.h"

// Starts the count from launch as a person does: a click on start/stop, which shows "Start", and another
// one. Fails the test if the ticks display does not run then.
void StartCounting(desktop::StopwatchSession& session);
