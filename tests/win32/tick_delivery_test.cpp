// How the host turns timer expiries into ticks, on a slow timer so the thread can be kept busy between them.

#include <gtest/gtest.h>

#include "forms/run.h"
#include "tests/win32/message_pump.h"
#include "tests/win32/probe_form.h"

namespace {

constexpr DWORD kInterval = ProbeForm::kTimerIntervalMs;

TEST(TickDelivery, TicksMissedWhileTheThreadIsBusyAreNotMadeUp) {
  ProbeForm probe;
  ASSERT_TRUE(forms::Open(probe.form, probe.window));
  probe.timer.setEnabled(true);
  Sleep(5 * kInterval + kInterval / 2);  // five expiries with no one waiting
  HandleReadyEvents(probe.window);
  EXPECT_EQ(probe.ticks, 1);
}

TEST(TickDelivery, ReenablingStartsAFreshIntervalAndForgetsAnExpiryNotYetSeen) {
  ProbeForm probe;
  ASSERT_TRUE(forms::Open(probe.form, probe.window));
  probe.timer.setEnabled(true);
  Sleep(kInterval + kInterval / 2);  // one expiry happens unseen
  probe.timer.setEnabled(false);
  probe.timer.setEnabled(true);
  HandleReadyEvents(probe.window);
  EXPECT_EQ(probe.ticks, 0);
  EXPECT_TRUE(PumpMessagesUntil(probe.window, [&] { return probe.ticks == 1; }));
}

}  // namespace
