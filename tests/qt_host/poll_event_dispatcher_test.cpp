// The Wayland platform's event loop, run as the application's: Qt's posted events, timers and socket
// notifiers as Qt's own loops deliver them, the descriptors watched straight from the wait, and the hook
// before each wait. Nothing here times anything: a loop that would never wake is caught by the test's
// timeout, as a user's program would hang.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <thread>
#include <vector>

#include "wayland/poll_event_dispatcher.h"

namespace {

using qt_host::PollEventDispatcher;

PollEventDispatcher& Loop() {
  return *static_cast<PollEventDispatcher*>(QCoreApplication::eventDispatcher());
}

// A pipe with a byte in it: readable until drained.
struct ReadablePipe {
  int ends[2];
  ReadablePipe() {
    EXPECT_EQ(pipe(ends), 0);
    EXPECT_EQ(write(ends[1], "x", 1), 1);
  }
  ~ReadablePipe() {
    close(ends[0]);
    close(ends[1]);
  }
  int reader() const { return ends[0]; }
  void drain() const {
    char byte;
    EXPECT_EQ(read(ends[0], &byte, 1), 1);
  }
};

// Runs the application's loop until `quit` is called, or fails once a generous guard timer fires.
void RunUntilQuit() {
  QTimer guard;
  bool guardFired = false;
  QObject::connect(&guard, &QTimer::timeout, [&] {
    guardFired = true;
    QCoreApplication::quit();
  });
  guard.start(20'000);
  QCoreApplication::exec();
  EXPECT_FALSE(guardFired) << "the loop ran until the guard timer instead of being quit";
}

TEST(PollEventDispatcher, DeliversPostedEventsAndQueuedCallsInOrder) {
  std::vector<int> seen;
  QObject receiver;
  for (int call = 1; call <= 3; ++call)
    QMetaObject::invokeMethod(
        &receiver, [&seen, call] { seen.push_back(call); }, Qt::QueuedConnection);
  QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  RunUntilQuit();
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(PollEventDispatcher, RepeatsATimerUntilItIsStoppedAndFiresAZeroTimerAtOnce) {
  int zeroShots = 0;
  QTimer::singleShot(0, [&] { ++zeroShots; });
  QTimer repeating;
  int repeats = 0;
  QObject::connect(&repeating, &QTimer::timeout, [&] {
    if (++repeats == 3) {
      repeating.stop();
      QTimer::singleShot(30, qApp, &QCoreApplication::quit);  // time for a fourth, were it still running
    }
  });
  repeating.start(5);
  RunUntilQuit();
  EXPECT_EQ(repeats, 3);
  EXPECT_EQ(zeroShots, 1);
}

TEST(PollEventDispatcher, ATimerStoppedByAnotherDueInTheSamePassIsNotDelivered) {
  QTimer first, second;
  first.setSingleShot(true);
  second.setSingleShot(true);
  int secondShots = 0;
  QObject::connect(&first, &QTimer::timeout, [&] { second.stop(); });
  QObject::connect(&second, &QTimer::timeout, [&] { ++secondShots; });
  first.start(1);
  second.start(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));  // both due by the loop's first pass
  QTimer::singleShot(20, qApp, &QCoreApplication::quit);
  RunUntilQuit();
  EXPECT_EQ(secondShots, 0);  // timers due together are delivered in the order they were started
}

TEST(PollEventDispatcher, ATimerIsNotDeliveredAgainInsideAnEventLoopItsOwnEventRuns) {
  QTimer timer;
  int entered = 0, nestedTicks = 0;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (++entered > 1) return;  // counted; the nested loop below must not get here
    QEventLoop nested;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] {
      if (++nestedTicks == 5) nested.quit();
    });
    other.start(2);
    nested.exec();  // several of the timer's intervals pass in here
    timer.stop();
    QCoreApplication::quit();
  });
  timer.start(1);
  RunUntilQuit();
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(nestedTicks, 5);
}

TEST(PollEventDispatcher, TellsATimersRemainingTimeAndForgetsItOnceStopped) {
  QTimer timer;
  timer.start(60'000);
  const int remaining = Loop().remainingTime(timer.timerId());
  EXPECT_GT(remaining, 50'000);
  EXPECT_LE(remaining, 60'000);
  const int id = timer.timerId();
  timer.stop();
  EXPECT_EQ(Loop().remainingTime(id), -1);
}

TEST(PollEventDispatcher, ActivatesAReadNotifierAndNotOneItsNeighbourDisabledInTheSamePass) {
  ReadablePipe one, two;
  QSocketNotifier first(one.reader(), QSocketNotifier::Read);
  QSocketNotifier second(two.reader(), QSocketNotifier::Read);
  int firstActivations = 0, secondActivations = 0;
  QObject::connect(&first, &QSocketNotifier::activated, [&] {
    ++firstActivations;
    one.drain();
    second.setEnabled(false);  // both were readable in this pass; a deleted one is unregistered alike
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  });
  QObject::connect(&second, &QSocketNotifier::activated, [&] { ++secondActivations; });
  RunUntilQuit();
  EXPECT_EQ(firstActivations, 1);
  EXPECT_EQ(secondActivations, 0);
}

TEST(PollEventDispatcher, ServesAWatchedDescriptorAndNotOneUnwatchedInTheSamePass) {
  ReadablePipe one, two;
  int firstServed = 0, secondServed = 0;
  Loop().watch(one.reader(), [&] {
    ++firstServed;
    one.drain();
    Loop().unwatch(two.reader());
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  });
  Loop().watch(two.reader(), [&] { ++secondServed; });
  RunUntilQuit();
  Loop().unwatch(one.reader());
  EXPECT_EQ(firstServed, 1);
  EXPECT_EQ(secondServed, 0);
}

TEST(PollEventDispatcher, RunsTheHookBeforeEachWaitSoThatWhatItSendsIsWaitedFor) {
  // The hook makes the watched pipe readable: a loop that ran it after its wait would sleep forever.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  bool hookRan = false;
  Loop().beforeWaiting([&] {
    if (!std::exchange(hookRan, true)) {
      EXPECT_EQ(write(ends[1], "x", 1), 1);
    }
  });
  Loop().watch(ends[0], [&] { QCoreApplication::quit(); });
  RunUntilQuit();
  Loop().beforeWaiting(nullptr);
  Loop().unwatch(ends[0]);
  close(ends[0]);
  close(ends[1]);
  EXPECT_TRUE(hookRan);
}

TEST(PollEventDispatcher, WakesFromItsWaitForAnEventPostedFromAnotherThread) {
  QObject receiver;
  bool delivered = false;
  std::jthread poster([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the loop is asleep by then
    QMetaObject::invokeMethod(
        &receiver,
        [&] {
          delivered = true;
          QCoreApplication::quit();
        },
        Qt::QueuedConnection);
  });
  RunUntilQuit();
  EXPECT_TRUE(delivered);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication::setEventDispatcher(new PollEventDispatcher);
  QCoreApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
