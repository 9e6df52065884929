// Closing the stopwatch from its close hot spot.
#include <gtest/gtest.h>

#include "box_looks.h"
#include "counting.h"
#include "harness/stopwatch_session.h"
#include "row_names.h"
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

namespace {

struct OutsideDestroy {
  const char* name;
  bool window_manager;
  bool counting;
};

class DestroyedFromOutside : public testing::TestWithParam<OutsideDestroy> {};

// Another client (a session tool, xdotool windowclose) destroys the window: the program has nothing left.
TEST_P(DestroyedFromOutside, EndsWithStatusZeroAndSaysNothing) {
  StopwatchSession session(WithWindowManager(GetParam().window_manager));
  session.launch();
  if (GetParam().counting) {
    ASSERT_NO_FATAL_FAILURE(StartCounting(session));
  }

  XDestroyWindow(session.x(), session.client());
  XSync(session.x(), False);
  const auto status = session.waitForExit();
  ASSERT_TRUE(status) << "the program runs on without its window";
  EXPECT_EQ(*status, (ExitStatus{true, 0})) << Describe(*status);
  EXPECT_EQ(session.programErrors(), "");
}

INSTANTIATE_TEST_SUITE_P(Close, DestroyedFromOutside,
                         testing::Values(OutsideDestroy{"WhileIdle", false, false},
                                         OutsideDestroy{"WhileCounting", false, true},
                                         OutsideDestroy{"UnderAWindowManager", true, true}),
                         RowName());

}  // namespace
