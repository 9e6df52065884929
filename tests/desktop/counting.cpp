#include "counting.h"

#include "box_looks.h"
#include "stopwatch_layout.h"

void StartCounting(desktop::StopwatchSession& session) {
  const desktop::Image button = session.capture(layout::kStartStop);
  session.click(layout::kStartStopSpots[0]);
  ASSERT_TRUE(WaitForChange(session, layout::kStartStop, button))
      << "the first click on start/stop did nothing";
  session.click(layout::kStartStopSpots[1]);
  ASSERT_TRUE(KeepsChanging(session, layout::kTicks))
      << "the second click on start/stop did not start the count";
}
