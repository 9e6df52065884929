#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/unit/stopwatch_fixture.h"
#include "timekeeping/counter_text.h"

namespace {

constexpr int kTicksPerSecondStep = 61;  // "0" to "60", then the carry

struct TickCase {
  const char* before;  // minutes seconds ticks
  const char* after;
};

class OneTick : public testing::TestWithParam<TickCase> {};

TEST_P(OneTick, AdvancesAndCarriesAsTheTableSays) {
  Stopwatch watch;
  char minutes[16], seconds[16], ticks[16];
  ASSERT_EQ(std::sscanf(GetParam().before, "%15s %15s %15s", minutes, seconds, ticks), 3);
  watch.show(minutes, seconds, ticks);
  watch.form.Timer.setEnabled(true);
  watch.ticks(1);
  EXPECT_EQ(watch.shown(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(TickTable, OneTick,
                         testing::Values(TickCase{"0 0 0", "0 0 1"},         // ticks below 60 go up by one
                                         TickCase{"0 0 59", "0 0 60"},       // 60 is shown for a whole tick
                                         TickCase{"0 0 60", "0 1 0"},        // the tick after 60 carries
                                         TickCase{"3 58 60", "3 59 0"},      //
                                         TickCase{"3 59 60", "4 0 0"},       // and the seconds carry on
                                         TickCase{"99 59 60", "100 0 0"},    // minutes have no limit
                                         TickCase{"999 59 60", "1000 0 0"},  //
                                         TickCase{"0 0 61", "0 0 61"}),      // above 60 nothing is written
                         [](const testing::TestParamInfo<TickCase>& row) {
                           std::string name = std::string("From_") + row.param.before;  // From_0_0_59
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

TEST(ElapsedCount, SecondsDisplayIsSetTo60OnlyInsideItsOwnCarry) {
  Stopwatch watch;
  std::vector<std::string> secondsWritten;  // every text the seconds display took, seen by its notification
  const auto carry = watch.form.lblsec.Change;
  watch.form.lblsec.Change = [&] {
    secondsWritten.push_back(watch.form.lblsec.text());
    carry();
  };
  std::vector<std::string> secondsAfterTicks;  // what a repaint after each tick would show
  watch.form.Timer.setEnabled(true);
  for (int i = 0; i < kTicksPerSecondStep * 61; ++i) {
    watch.ticks(1);
    secondsAfterTicks.push_back(watch.form.lblsec.text());
  }
  std::vector<std::string> expectedWrites;
  for (int s = 1; s <= 59; ++s) expectedWrites.push_back(std::to_string(s));
  expectedWrites.insert(expectedWrites.end(), {"60", "0", "1"});
  EXPECT_EQ(secondsWritten, expectedWrites);
  EXPECT_EQ(std::count(secondsAfterTicks.begin(), secondsAfterTicks.end(), "60"), 0);
  EXPECT_EQ(watch.shown(), "1 1 0");
}

TEST(ElapsedCount, OneMinuteIsSixtySecondStepsOf61Ticks) {
  Stopwatch watch;
  watch.form.Timer.setEnabled(true);
  watch.ticks(kTicksPerSecondStep * 60 - 1);
  EXPECT_EQ(watch.shown(), "0 59 60");
  watch.ticks(1);
  EXPECT_EQ(watch.shown(), "1 0 0");
}

struct ResetCase {
  const char* name;
  bool running;
  const char* shownBefore;
};

class Reset : public testing::TestWithParam<ResetCase> {};

TEST_P(Reset, ZeroesEveryDisplayAndLeavesTheRunStateAlone) {
  Stopwatch watch;
  watch.click(watch.form.cmdstart);  // "Start", stopped
  if (GetParam().running) watch.click(watch.form.cmdstart);
  char minutes[16], seconds[16], ticks[16];
  std::sscanf(GetParam().shownBefore, "%15s %15s %15s", minutes, seconds, ticks);
  watch.show(minutes, seconds, ticks);
  const std::string runText = watch.form.cmdstart.text();

  watch.click(watch.form.cmdreset);
  EXPECT_EQ(watch.shown(), "0 0 0");
  EXPECT_EQ(watch.form.cmdstart.text(), runText);
  EXPECT_EQ(watch.form.Timer.enabled(), GetParam().running);

  watch.ticks(1);  // a running count goes on from zero; a stopped one stays
  EXPECT_EQ(watch.shown(), GetParam().running ? "0 0 1" : "0 0 0");
}

INSTANTIATE_TEST_SUITE_P(ElapsedCount, Reset,
                         testing::Values(ResetCase{"WhileRunning", true, "12 34 56"},
                                         ResetCase{"WhileStopped", false, "12 34 56"},
                                         ResetCase{"WhenSecondsAlreadyZero", true, "5 0 60"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ElapsedCount, TickRepaintsOnlyTheDisplaysItChanged) {
  Stopwatch watch;
  watch.show("0", "59", "59");
  watch.form.Timer.setEnabled(true);
  watch.host.repainted.clear();
  watch.ticks(1);
  EXPECT_EQ(watch.host.repainted, std::vector<std::string>{"lblmilsec"});
  watch.host.repainted.clear();
  watch.ticks(1);
  EXPECT_EQ(watch.host.repainted, (std::vector<std::string>{"lblmilsec", "lblsec", "lblsec", "lblmin"}));
}

}  // namespace

namespace {

struct WrittenCase {
  const char* name;
  double count;
  const char* text;
};

class WrittenCount : public testing::TestWithParam<WrittenCase> {};

// Small counts and counts past the whole numbers a double holds exactly are written alike: plain digits.
TEST_P(WrittenCount, IsPlainDecimalDigits) {
  app::Form1 form;
  timekeeping::WriteCount(form.lblmin, GetParam().count);
  EXPECT_EQ(form.lblmin.text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    CounterText, WrittenCount,
    testing::Values(WrittenCase{"Zero", 0, "0"}, WrittenCase{"Sixty", 60, "60"},
                    WrittenCase{"ThreeDigits", 123, "123"},
                    WrittenCase{"LastExactWholeNumber", 9007199254740991.0, "9007199254740991"},
                    WrittenCase{"FirstInexact", 9007199254740992.0, "9007199254740992"},
                    WrittenCase{"Huge", 1e20, "100000000000000000000"}),
    [](const testing::TestParamInfo<WrittenCase>& row) { return std::string(row.param.name); });

struct ReadCase {
  const char* name;
  const char* text;
  double count;
};

class ReadCount : public testing::TestWithParam<ReadCase> {};

// Plain digits are read directly; anything else as strtod reads it, so both ways give the same numbers.
TEST_P(ReadCount, ReadsTheTextAsStrtodDoes) {
  app::Form1 form;
  form.lblmin.setText(GetParam().text);
  EXPECT_EQ(timekeeping::ReadCount(form.lblmin), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(
    CounterText, ReadCount,
    testing::Values(ReadCase{"Zero", "0", 0}, ReadCase{"Sixty", "60", 60}, ReadCase{"LeadingZeros", "007", 7},
                    ReadCase{"FifteenDigits", "999999999999999", 999999999999999.0},
                    // Past 2^53 strtod rounds to the nearest double: 9007199254740993 is not one.
                    ReadCase{"SixteenDigitsRounded", "9007199254740993", 9007199254740992.0},
                    ReadCase{"TwentyDigits", "100000000000000000000", 1e20}, ReadCase{"Empty", "", 0},
                    ReadCase{"Negative", "-5", -5}, ReadCase{"Plus", "+5", 5}, ReadCase{"Spaces", " 12", 12},
                    ReadCase{"Fraction", "1.5", 1.5}, ReadCase{"Exponent", "1e3", 1000},
                    ReadCase{"TrailingText", "12abc", 12}, ReadCase{"NoDigits", "abc", 0}),
    [](const testing::TestParamInfo<ReadCase>& row) { return std::string(row.param.name); });

}  // namespace
