// Dragging the stopwatch by its body, with and without a window manager to run the move.
#include <gtest/gtest.h>
#include <signal.h>

#include <optional>
#include <thread>

#include "box_looks.h"
#include "counting.h"
#include "harness/stopwatch_session.h"
#include "harness/wait.h"
#include "row_names.h"
#include "stopwatch_layout.h"

namespace {

using namespace desktop;

constexpr Point kDrag{60, 40};
constexpr Point kAwayFromEverything{5, 5};  // on the probe, away from the window before and after moves

// Presses at a spot of the window and returns once the program has dealt with the press: under a window
// manager a move is under way once the manager has taken the pointer.
void PressAndWaitForMove(StopwatchSession& session, bool window_manager, Point inside, Button button) {
  session.pointer().moveTo(session.toScreen(inside));
  session.watch().forget();
  session.pointer().press(button);
  if (window_manager) {
    // The program asks the window manager at the first motion, so that a tap asks for nothing.
    session.pointer().moveTo(session.toScreen(inside) + Point{1, 0});
    ASSERT_TRUE(session.watch().waitForWindowManagerMove()) << "the window manager's move did not start";
  } else
    ASSERT_TRUE(session.watch().waitUntilCaughtUp()) << "the program does not answer _NET_WM_PING";
}

// Clicks the probe away from the window and waits for it to get the click: nothing holds the pointer.
void ExpectPointerFree(StopwatchSession& session) {
  session.pointer().click(kAwayFromEverything);
  EXPECT_TRUE(session.probe().waitForPressAt(kAwayFromEverything))
      << "a click away from the window did not arrive: something still holds the pointer";
}

struct DragCase {
  const char* name;
  bool window_manager;
  Button button;
  std::vector<std::string> other_window_manager = {};  // empty: openbox, where there is a window manager
};

const std::vector<std::string> kKwin{"kwin_x11"};

class BodyDrag : public testing::TestWithParam<DragCase> {};

TEST_P(BodyDrag, MovesTheWindowWithThePointer) {
  const DragCase& drag = GetParam();
  SessionOptions options = WithWindowManager(drag.window_manager && drag.other_window_manager.empty());
  options.other_window_manager = drag.other_window_manager;
  StopwatchSession session(options);
  session.launch();
  const Point origin = session.windowOrigin();
  const Point start = session.toScreen(layout::kBody);

  ASSERT_NO_FATAL_FAILURE(PressAndWaitForMove(session, drag.window_manager, layout::kBody, drag.button));
  session.pointer().moveTo(start + Point{kDrag.x / 2, kDrag.y / 2});
  session.pointer().moveTo(start + kDrag);
  EXPECT_TRUE(WaitUntil([&] { return session.windowOrigin() == origin + kDrag; }))
      << "the window is at " << session.windowOrigin() << ", not at " << origin + kDrag;
  session.pointer().release(drag.button);

  // The move ends with the release: the pointer goes on alone.
  session.pointer().moveTo(start + kDrag + kDrag);
  ExpectPointerFree(session);
  EXPECT_EQ(session.windowOrigin(), origin + kDrag) << "the window moved after the release";
}

INSTANTIATE_TEST_SUITE_P(Move, BodyDrag,
                         testing::Values(DragCase{"LeftUnderAWindowManager", true, Button::kLeft},
                                         DragCase{"RightUnderAWindowManager", true, Button::kRight},
                                         DragCase{"MiddleUnderAWindowManager", true, Button::kMiddle},
                                         // A drag that pauses is kwin's own move from the pause on.
                                         DragCase{"LeftUnderKwin", true, Button::kLeft, kKwin},
                                         DragCase{"RightUnderKwin", true, Button::kRight, kKwin},
                                         DragCase{"LeftWithoutAWindowManager", false, Button::kLeft},
                                         DragCase{"RightWithoutAWindowManager", false, Button::kRight}),
                         RowName());

struct FixedSpot {
  const char* name;
  Point at;
};

class DragOnAControl : public testing::TestWithParam<FixedSpot> {};

TEST_P(DragOnAControl, LeavesTheWindowWhereItIs) {
  StopwatchSession session(WithWindowManager(true));
  session.launch();
  const Point origin = session.windowOrigin();
  const Point start = session.toScreen(GetParam().at);

  session.pointer().moveTo(start);
  session.watch().forget();
  session.pointer().press(Button::kLeft);
  ASSERT_TRUE(session.watch().waitUntilCaughtUp()) << "the program does not answer _NET_WM_PING";
  EXPECT_FALSE(session.watch().moveRequested()) << "a press on " << GetParam().name << " asked for a move";
  // A move of the program's own would follow the pointer.
  session.pointer().moveTo(start + Point{kDrag.x / 2, kDrag.y / 2});
  session.pointer().moveTo(start + kDrag);
  ASSERT_TRUE(session.watch().waitUntilCaughtUp());
  session.pointer().release(Button::kLeft);
  ExpectPointerFree(session);
  EXPECT_EQ(session.windowOrigin(), origin) << "a drag on " << GetParam().name << " moved the window";
}

INSTANTIATE_TEST_SUITE_P(Move, DragOnAControl,
                         testing::Values(FixedSpot{"MinutesDisplay", layout::kMinutes.centre()},
                                         FixedSpot{"SecondsDisplay", layout::kSeconds.centre()},
                                         FixedSpot{"TicksDisplay", layout::kTicks.centre()},
                                         FixedSpot{"StartStopSpot", layout::kStartStop.centre()},
                                         FixedSpot{"ResetSpot", layout::kReset.centre()}),
                         RowName());

class DragWhileCounting : public testing::TestWithParam<DragCase> {};

TEST_P(DragWhileCounting, KeepsCountingWhileTheButtonIsHeld) {
  const DragCase& drag = GetParam();
  StopwatchSession session(WithWindowManager(drag.window_manager));
  session.launch();
  ASSERT_NO_FATAL_FAILURE(StartCounting(session));
  const Point origin = session.windowOrigin();
  const Point start = session.toScreen(layout::kBody);

  ASSERT_NO_FATAL_FAILURE(PressAndWaitForMove(session, drag.window_manager, layout::kBody, drag.button));
  const Point partway{kDrag.x / 2, kDrag.y / 2};
  session.pointer().moveTo(start + partway);
  ASSERT_TRUE(WaitUntil([&] { return session.windowOrigin() == origin + partway; }))
      << "the window did not follow the pointer";
  EXPECT_TRUE(KeepsChanging(session, layout::kTicks)) << "the count halts while the window is held";
  session.pointer().release(drag.button);
}

INSTANTIATE_TEST_SUITE_P(Move, DragWhileCounting,
                         testing::Values(DragCase{"UnderAWindowManager", true, Button::kLeft},
                                         DragCase{"WithoutAWindowManager", false, Button::kLeft}),
                         RowName());

}  // namespace

namespace {

struct TapCase {
  const char* name;
  bool openbox;
  std::vector<std::string> other_window_manager;
};

class BodyTap : public testing::TestWithParam<TapCase> {};

// A press and release within a millisecond or two, as a touchpad tap sends: the button is up before any
// window manager could take the pointer for a move.
TEST_P(BodyTap, LeavesTheWindowWhereItWasAndThePointerFree) {
  SessionOptions options = WithWindowManager(GetParam().openbox);
  options.other_window_manager = GetParam().other_window_manager;
  StopwatchSession session(options);
  session.launch();
  const Point origin = session.windowOrigin();
  const Point start = session.toScreen(layout::kBody);

  session.pointer().tap(start);
  ASSERT_TRUE(session.watch().waitUntilCaughtUp()) << "the program does not answer _NET_WM_PING";
  session.pointer().moveTo(start + Point{kDrag.x / 2, kDrag.y / 2});
  session.pointer().moveTo(start + kDrag);
  ASSERT_TRUE(session.watch().waitUntilCaughtUp());
  EXPECT_TRUE(HoldsThroughout([&] { return session.windowOrigin() == origin; }, 300ms))
      << "the window follows the pointer after a tap: it is at " << session.windowOrigin() << ", not at "
      << origin;

  const Image before = session.capture(layout::kStartStop);
  session.click(layout::kStartStopSpots[0]);
  EXPECT_TRUE(WaitForChange(session, layout::kStartStop, before))
      << "a click on start/stop after the tap did not reach it";
  session.pointer().moveTo(start + kDrag + kDrag);
  EXPECT_EQ(session.windowOrigin(), origin) << "the window moved";
}

INSTANTIATE_TEST_SUITE_P(
    Move, BodyTap,
    testing::Values(TapCase{"WithoutAWindowManager", false, {}}, TapCase{"UnderOpenbox", true, {}},
                    TapCase{"UnderIcewm", false, {"icewm"}},
                    // Kwin without its compositor, which puts the window's new picture on the screen the
                    // test reads only when it next paints.
                    TapCase{"UnderKwin", false, {"env", "KWIN_COMPOSE=N", "kwin_x11"}},
                    // xfwm4 takes its settings from xfconfd over the session bus that any Xfce session
                    // has; without one it does not start.
                    TapCase{"UnderXfwm4", false, {"dbus-run-session", "--", "xfwm4", "--compositor=off"}}),
    RowName());

}  // namespace

namespace {

struct QuickDragCase {
  const char* name;
  std::vector<std::string> window_manager;  // empty: openbox
  int motions;                              // evenly spread over the travel, with no pause between them
  Button button = Button::kLeft;
  // Mutter stacks the windows it manages right above a screen-wide window of its own, under any window it
  // does not manage, so a probe window would be over the program's window.
  bool probe = true;
  // The manager is held up (stopped) from the press until the motions are over, as on a loaded desktop: it
  // gets the program's request only after the last of them.
  bool busy_manager = false;
};

// Stops a process group while it lives.
class Paused {
 public:
  explicit Paused(std::optional<pid_t> group) : group_(group) {
    if (group_) kill(-*group_, SIGSTOP);
  }
  ~Paused() {
    if (group_) kill(-*group_, SIGCONT);
  }

 private:
  std::optional<pid_t> group_;
};

// Whether the pointer is free: no client holds it, so the test's own connection can take it.
bool PointerFree(StopwatchSession& session) {
  Display* x = session.x();
  const bool free = XGrabPointer(x, DefaultRootWindow(x), False, ButtonPressMask, GrabModeAsync,
                                 GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
  XUngrabPointer(x, CurrentTime);
  XSync(x, False);
  return free;
}

class QuickDrag : public testing::TestWithParam<QuickDragCase> {};

// A flick, a touch or a pen stroke: the pointer's few motions all come before the window manager takes the
// pointer, and the button goes up a moment later. The window still ends where the travel puts it.
TEST_P(QuickDrag, MovesTheWindowByThePointersTravel) {
  const QuickDragCase& drag = GetParam();
  SessionOptions options = WithWindowManager(drag.window_manager.empty());
  options.other_window_manager = drag.window_manager;
  options.probe = drag.probe;
  StopwatchSession session(options);
  session.launch();
  const Point origin = session.windowOrigin();
  const Point start = session.toScreen(layout::kBody);
  constexpr Point kTravel{80, 60};

  session.pointer().moveTo(start);
  session.pointer().press(drag.button);
  {
    const Paused manager(drag.busy_manager ? session.otherWindowManager() : std::nullopt);
    for (int motion = 1; motion <= drag.motions; ++motion)
      session.pointer().moveTo(start +
                               Point{kTravel.x * motion / drag.motions, kTravel.y * motion / drag.motions});
    if (drag.busy_manager) {
      ASSERT_TRUE(session.watch().waitUntilCaughtUp());  // it has asked by now
    }
  }
  // Kwin, running again, warps the pointer to the point the request names before it takes the pointer; a
  // kwin slow to catch up would do that after the release, under the row's next motion.
  if (drag.busy_manager) {
    ASSERT_TRUE(session.watch().waitForWindowManagerMove()) << "kwin did not take the move it was asked for";
  }
  std::this_thread::sleep_for(300ms);
  session.pointer().release(drag.button);

  EXPECT_TRUE(WaitUntil([&] { return session.windowOrigin() == origin + kTravel; }))
      << "the window is at " << session.windowOrigin() << ", not at " << origin + kTravel;
  if (drag.probe)
    ExpectPointerFree(session);
  else
    EXPECT_TRUE(WaitUntil([&] { return PointerFree(session); })) << "something still holds the pointer";
  // A move still under way would take the window along.
  session.pointer().moveTo(start + kTravel + kTravel);
  EXPECT_TRUE(HoldsThroughout([&] { return session.windowOrigin() == origin + kTravel; }, 300ms))
      << "the window moved after the drag: it is at " << session.windowOrigin();
}

const std::vector<std::string> kIcewm{"icewm"};
const std::vector<std::string> kXfwm4{"dbus-run-session", "--", "xfwm4", "--compositor=off"};
// KDE's X11 manager, and GNOME's with the session bus a GNOME session gives it. Kwin puts the pointer at the
// point a move request names, so motion between the request and kwin's taking the pointer would be undone:
// the two-motion rows, whose second motion comes before kwin could take the pointer, show that none is.
const std::vector<std::string> kMutter{"dbus-run-session", "--", "mutter", "--x11", "--replace"};

INSTANTIATE_TEST_SUITE_P(
    Move, QuickDrag,
    testing::Values(
        QuickDragCase{"OneMotionUnderOpenbox", {}, 1}, QuickDragCase{"TwoMotionsUnderOpenbox", {}, 2},
        QuickDragCase{"OneMotionUnderIcewm", kIcewm, 1}, QuickDragCase{"TwoMotionsUnderIcewm", kIcewm, 2},
        QuickDragCase{"OneMotionUnderXfwm4", kXfwm4, 1}, QuickDragCase{"TwoMotionsUnderXfwm4", kXfwm4, 2},
        QuickDragCase{"OneMotionUnderKwin", kKwin, 1},
        QuickDragCase{"MiddleOneMotionUnderKwin", kKwin, 1, Button::kMiddle},
        QuickDragCase{"RightOneMotionUnderKwin", kKwin, 1, Button::kRight},
        QuickDragCase{"OneMotionUnderABusyKwin", kKwin, 1, Button::kLeft, true, true},
        QuickDragCase{"MiddleOneMotionUnderABusyKwin", kKwin, 1, Button::kMiddle, true, true},
        QuickDragCase{"RightOneMotionUnderABusyKwin", kKwin, 1, Button::kRight, true, true},
        QuickDragCase{"TwoMotionsUnderKwin", kKwin, 2},
        QuickDragCase{"MiddleTwoMotionsUnderKwin", kKwin, 2, Button::kMiddle},
        QuickDragCase{"RightTwoMotionsUnderKwin", kKwin, 2, Button::kRight},
        QuickDragCase{"TwoMotionsUnderABusyKwin", kKwin, 2, Button::kLeft, true, true},
        QuickDragCase{"MiddleTwoMotionsUnderABusyKwin", kKwin, 2, Button::kMiddle, true, true},
        QuickDragCase{"RightTwoMotionsUnderABusyKwin", kKwin, 2, Button::kRight, true, true},
        QuickDragCase{"OneMotionUnderMutter", kMutter, 1, Button::kLeft, false},
        QuickDragCase{"TwoMotionsUnderMutter", kMutter, 2, Button::kLeft, false},
        QuickDragCase{"MiddleOneMotionUnderMutter", kMutter, 1, Button::kMiddle, false},
        QuickDragCase{"RightOneMotionUnderMutter", kMutter, 1, Button::kRight, false},
        QuickDragCase{"RightTwoMotionsUnderMutter", kMutter, 2, Button::kRight, false}),
    RowName());

}  // namespace
