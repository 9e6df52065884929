// On an X server without the SHAPE extension the stopwatch still works, as a plain rectangle.
#include <gtest/gtest.h>

#include "box_looks.h"
#include "counting.h"
#include "harness/stopwatch_session.h"
#include "harness/window_shape.h"
#include "stopwatch_layout.h"

namespace {

using namespace desktop;

TEST(NoShape, RunsAsARectangleCountsAndClosesQuietly) {
  StopwatchSession session(WithoutShapeExtension());
  ASSERT_FALSE(HasShapeExtension(session.x())) << "the server still offers SHAPE";
  session.launch();
  ASSERT_EQ(session.windowRect().value().size(), layout::kWindowSize);
  // Unshaped, the white around the stopwatch shows instead of what lies below.
  EXPECT_EQ(session.capture(Rect{layout::kOutsideTopLeft.x, layout::kOutsideTopLeft.y, 1, 1}).at({0, 0}),
            kWhite);

  ASSERT_NO_FATAL_FAILURE(StartCounting(session));

  session.click(layout::kClose.centre());
  const auto status = session.waitForExit();
  ASSERT_TRUE(status) << "the close hot spot did not end the program";
  EXPECT_EQ(*status, (ExitStatus{true, 0})) << Describe(*status);
  EXPECT_EQ(session.programErrors(), "");
}

}  // namespace
