// Closing the stopwatch from its close hot spot.
#include <gtest/gtest.h>

#include "box_looks.h"
#include "counting.h"
#include "harness/stopwatch_session.h"
#include "stopwatch_layout.h"

namespace {

using namespace desktop;

TEST(Close, ClickOnTheCloseSpotWhileCountingEndsWithStatusZero) {
  StopwatchSession session;
  session.launch();
  ASSERT_NO_FATAL_FAILURE(StartCounting(session));

  session.click(layout::kClose.centre());
  const auto status = session.waitForExit();
  ASSERT_TRUE(status) << "the program is still running";
  EXPECT_EQ(*status, (ExitStatus{true, 0}))
      << Describe(*status) << "; it printed: " << session.programErrors();
}

}  // namespace
