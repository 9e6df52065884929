// What a screen reader is told and can do, in the forms layer and on the real form.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/label.h"
#include "forms/timer.h"
#include "forms/timer_announcements.h"
#include "forms/told_changes.h"
#include "tests/unit/fake_host.h"
#include "tests/unit/stopwatch_fixture.h"

namespace {

using forms::AccessibleAction;
using forms::AccessibleChanges;
using forms::AccessibleNaming;
using forms::AccessibleRole;

// A display whose changes are told, one read on demand and a button named by its text.
struct AccessibleForm : forms::Form {
  AccessibleForm() : Form({"test", {100, 50}, "", ""}) {
    button.Click = [this] { log.push_back("click button"); };
    told.Click = [this] { log.push_back("click told"); };
  }

  forms::Label told{*this,
                    {"told",
                     {0, 0, 10, 10},
                     "0",
                     {},
                     {},
                     {AccessibleRole::StaticText, "Told", AccessibleNaming::Fixed, AccessibleAction::None,
                      AccessibleChanges::Told}}};
  forms::Label onDemand{*this,
                        {"onDemand",
                         {10, 0, 10, 10},
                         "0",
                         {},
                         {},
                         {AccessibleRole::StaticText, "On demand", AccessibleNaming::Fixed,
                          AccessibleAction::None, AccessibleChanges::ReadOnDemand}}};
  forms::Label button{*this,
                      {"button",
                       {20, 0, 10, 10},
                       "",
                       {},
                       {},
                       {AccessibleRole::PushButton, "Go/Halt", AccessibleNaming::ByText,
                        AccessibleAction::Press, AccessibleChanges::Told}}};
  std::vector<std::string> log;
};

TEST(AccessibleName, AButtonNamedByItsTextUsesTheGivenNameOnlyWhileTheTextIsEmpty) {
  AccessibleForm form;
  EXPECT_EQ(form.button.accessibleName(), "Go/Halt");
  form.button.setText("Go");
  EXPECT_EQ(form.button.accessibleName(), "Go");
  form.button.setText("");
  EXPECT_EQ(form.button.accessibleName(), "Go/Halt");
  form.told.setText("17");
  EXPECT_EQ(form.told.accessibleName(), "Told");
}

TEST(AccessibleAction, APressRunsTheClickHandlerOnlyOfALabelWithThatActionAndNotAfterTheEnd) {
  AccessibleForm form;
  FakeHost host(form);
  form.doAccessibleAction(form.button);
  form.doAccessibleAction(form.told);  // has a Click handler, but no action to reach it by
  form.end();
  form.doAccessibleAction(form.button);
  EXPECT_EQ(form.log, std::vector<std::string>{"click button"});
}

// One event's writes, then what the host is told once it is handled.
struct ToldRow {
  const char* name;
  std::vector<std::pair<const char*, const char*>> writes;  // label, text
  int schedules;                                            // how often the host is asked to tell
  std::vector<std::string> told;                            // "label: before -> now"
};

std::vector<std::string> Describe(const std::vector<forms::ToldChanges::Change>& changes) {
  std::vector<std::string> told;
  for (const auto& change : changes)
    told.push_back(std::string(change.label->name()) + ": " + change.before + " -> " + change.label->text());
  return told;
}

class Told : public testing::TestWithParam<ToldRow> {};

TEST_P(Told, OnceTheEventIsHandled) {
  AccessibleForm form;
  FakeHost host(form);
  forms::ToldChanges changes(form);
  int scheduled = 0;
  for (const auto& [name, text] : GetParam().writes) {
    forms::Label* label = form.findLabel(name);
    label->setText(text);
    if (changes.note(*label)) ++scheduled;
  }
  EXPECT_EQ(Describe(changes.take()), GetParam().told);
  EXPECT_EQ(scheduled, GetParam().schedules);
  EXPECT_TRUE(changes.take().empty()) << "each change is told once";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, Told,
    testing::Values(ToldRow{"OneWrite", {{"told", "1"}}, 1, {"told: 0 -> 1"}},
                    ToldRow{"TwoWritesInOneEventAreOneChange",
                            {{"told", "60"}, {"told", "0"}, {"told", "1"}},
                            1,
                            {"told: 0 -> 1"}},
                    ToldRow{"BackToTheToldTextIsNoChange", {{"told", "60"}, {"told", "0"}}, 1, {}},
                    ToldRow{"ALabelReadOnDemandIsNeverTold", {{"onDemand", "1"}, {"onDemand", "2"}}, 0, {}},
                    ToldRow{"EachToldLabelInTheOrderFirstChanged",
                            {{"button", "Go"}, {"onDemand", "5"}, {"told", "3"}, {"button", "Halt"}},
                            1,
                            {"button:  -> Halt", "told: 0 -> 3"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Told, TheNextChangeIsToldFromTheTextLastTold) {
  AccessibleForm form;
  forms::ToldChanges changes(form);
  form.told.setText("1");
  EXPECT_TRUE(changes.note(form.told));
  EXPECT_FALSE(changes.note(form.told)) << "already scheduled";
  changes.take();
  form.told.setText("2");
  EXPECT_TRUE(changes.note(form.told)) << "a new event schedules again";
  const auto told = changes.take();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].before, "1");
}

// One event's click and starts and stops of a timer, then what the host announces once it is handled.
struct AnnouncedRow {
  const char* name;
  std::vector<std::vector<bool>> events;  // per event, the timer's enabled states written in it
  std::vector<std::string> announced;     // per event, what is announced after it
  std::vector<bool> clicked = {};         // per event, whether it began with a click that has words
};

class Announced : public testing::TestWithParam<AnnouncedRow> {};

TEST_P(Announced, OnceTheEventIsHandled) {
  AccessibleForm form;
  FakeHost host(form);
  forms::Timer timer(form, {"timer", 20, {"Going", "Halted"}});
  forms::TimerAnnouncements announcements;
  std::vector<std::string> announced;
  const AnnouncedRow& row = GetParam();
  for (std::size_t i = 0; i < row.events.size(); ++i) {
    int scheduled = 0;
    if (i < row.clicked.size() && row.clicked[i] && announcements.noteClick("Pressed")) ++scheduled;
    for (const bool enabled : row.events[i]) {
      timer.setEnabled(enabled);
      if (announcements.note(timer)) ++scheduled;
    }
    EXPECT_LE(scheduled, 1) << "one announcement scheduled per event";
    announced.emplace_back(announcements.take());
  }
  EXPECT_EQ(announced, row.announced);
}

INSTANTIATE_TEST_SUITE_P(
    StartsAndStops, Announced,
    testing::Values(
        AnnouncedRow{"StartThenStop", {{true}, {false}}, {"Going", "Halted"}},
        AnnouncedRow{"AStartAndStopInOneEventSayNothing", {{true, false}}, {""}},
        AnnouncedRow{"AStopAndStartInOneEventWhileRunningSayNothing", {{true}, {false, true}}, {"Going", ""}},
        AnnouncedRow{"AnEventThatChangesNothingSaysNothing", {{}, {true}, {}}, {"", "Going", ""}},
        AnnouncedRow{"AClickThatStartsNothingSaysItsWordsOnce",
                     {{}, {}, {}},
                     {"Pressed", "Pressed", ""},
                     {true, true, false}},
        AnnouncedRow{"AClickThatStartsSaysOnlyThat", {{true}, {false}}, {"Going", "Halted"}, {true, true}},
        AnnouncedRow{"AClickWhoseStartAndStopCancelSaysNothing", {{true, false}}, {""}, {true}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Announced, AClickWithoutWordsSchedulesNothing) {
  forms::TimerAnnouncements announcements;
  EXPECT_FALSE(announcements.noteClick(""));
  EXPECT_EQ(announcements.take(), "");
}

TEST(Announced, ATimerWithoutWordsIsNeverAnnounced) {
  AccessibleForm form;
  FakeHost host(form);
  forms::Timer timer(form, {"timer", 20});
  forms::TimerAnnouncements announcements;
  timer.setEnabled(true);
  EXPECT_FALSE(announcements.note(timer));
  EXPECT_EQ(announcements.take(), "");
}

TEST(StopwatchAccessibility, TheStartStopButtonsActionPressedTwiceStartsTheCount) {
  Stopwatch watch;
  watch.form.doAccessibleAction(watch.form.cmdstart);
  EXPECT_EQ(watch.form.cmdstart.accessibleName(), "Start");
  EXPECT_FALSE(watch.form.Timer.enabled());
  watch.form.doAccessibleAction(watch.form.cmdstart);
  EXPECT_EQ(watch.form.cmdstart.accessibleName(), "Stop");
  EXPECT_TRUE(watch.form.Timer.enabled());
}

// A host that notes the timer's changes and the clicks as the real hosts do, and keeps what each event
// announces.
struct AnnouncingHost final : forms::Host {
  explicit AnnouncingHost(forms::Form& form) : form_(form) { form.attach(this); }
  bool createWindow() override { return true; }
  void showWindow() override {}
  int runEventLoop() override { return 0; }
  int exitStatus() const override { return 0; }
  void textChanged(const forms::Label&) override {}
  void timerChanged(const forms::Timer& timer) override { announcements.note(timer); }
  void labelClicked(const forms::Label& label) override {
    announcements.noteClick(form_.clickAnnouncement(label));
  }
  void end() override {}
  void fail(std::string_view) override {}
  forms::NativeHandle nativeHandle() const override { return nullptr; }
  std::string take() { return std::string(announcements.take()); }

  forms::Form& form_;
  forms::TimerAnnouncements announcements;
};

TEST(StopwatchAccessibility, WhatASightedUserSeesAnsweredIsAnnouncedOnceAndCountingSaysNothing) {
  Stopwatch watch;
  AnnouncingHost host(watch.form);
  std::vector<std::string> announced;
  const auto after = [&](auto event) {
    event();
    announced.push_back(host.take());
  };
  after([&] { watch.click(watch.form.cmdstart); });                    // shows "Start"
  after([&] { watch.form.doAccessibleAction(watch.form.cmdstart); });  // starts
  after([&] { watch.ticks(200); });
  after([&] { watch.click(watch.form.cmdreset); });  // while counting
  after([&] { watch.click(watch.form.cmdstart); });
  after([&] { watch.form.doAccessibleAction(watch.form.cmdreset); });
  EXPECT_EQ(announced,
            (std::vector<std::string>{"Ready", "Started", "", "Reset to zero", "Stopped", "Reset to zero"}));
}

// A host that notes every text change as the real hosts do.
struct TellingHost final : forms::Host {
  explicit TellingHost(forms::Form& form) : changes(form) { form.attach(this); }
  bool createWindow() override { return true; }
  void showWindow() override {}
  int runEventLoop() override { return 0; }
  int exitStatus() const override { return 0; }
  void textChanged(const forms::Label& label) override { changes.note(label); }
  void timerChanged(const forms::Timer&) override {}
  void end() override {}
  void fail(std::string_view) override {}
  forms::NativeHandle nativeHandle() const override { return nullptr; }
  forms::ToldChanges changes;
};

TEST(StopwatchAccessibility, ACarryTellsTheSecondsAndMinutesOnceAndTheTicksNever) {
  Stopwatch watch;
  TellingHost host(watch.form);
  watch.show("0", "59", "59");
  watch.form.Timer.setEnabled(true);
  host.changes.take();
  watch.ticks(2);  // 60, then 0 with the seconds at 60 and at once at 0, the minutes at 1
  EXPECT_EQ(Describe(host.changes.take()), (std::vector<std::string>{"lblsec: 59 -> 0", "lblmin: 0 -> 1"}));
}

TEST(StopwatchAccessibility, ResetAndCloseAreReachedByTheirActions) {
  Stopwatch watch;
  watch.show("1", "2", "3");
  watch.form.doAccessibleAction(watch.form.cmdreset);
  EXPECT_EQ(watch.shown(), "0 0 0");
  watch.form.doAccessibleAction(watch.form.Label1);
  EXPECT_EQ(watch.host.ends, 1);
}

}  // namespace
