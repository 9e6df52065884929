#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/stopwatch_fixture.h"
#include "timekeeping/run_control.h"

namespace {

struct RunState {
  std::string text;
  bool timerOn;
  bool operator==(const RunState&) const = default;
};

void PrintTo(const RunState& state, std::ostream* out) {
  *out << '"' << state.text << "\" " << (state.timerOn ? "on" : "off");
}

RunState StateOf(const Stopwatch& watch) {
  return {watch.form.cmdstart.text(), watch.form.Timer.enabled()};
}

TEST(RunControl, EachClickMovesThroughTheStateTable) {
  Stopwatch watch;
  const std::vector<RunState> expected = {
      {"", false},       // fresh, after launch
      {"Start", false},  // the first click only shows "Start"
      {"Stop", true},    // the second starts counting
      {"Start", false},  //
      {"Stop", true},
  };
  std::vector<RunState> seen = {StateOf(watch)};
  for (int click = 0; click < 4; ++click) {
    watch.click(watch.form.cmdstart);
    seen.push_back(StateOf(watch));
  }
  EXPECT_EQ(seen, expected);
}

TEST(RunControl, AnyTextButStartStops) {
  for (const char* text : {"", "Stop", "start", "Start "}) {
    Stopwatch watch;
    watch.form.Timer.setEnabled(true);
    watch.form.cmdstart.setText(text);
    watch.click(watch.form.cmdstart);
    EXPECT_EQ(StateOf(watch), (RunState{"Start", false})) << '"' << text << '"';
  }
}

TEST(RunControl, CountingBeginsWithTheSecondClickAndResumesWhereItStopped) {
  Stopwatch watch;
  watch.click(watch.form.cmdstart);
  watch.ticks(5);
  EXPECT_EQ(watch.shown(), "0 0 0");
  watch.click(watch.form.cmdstart);
  watch.ticks(1);
  EXPECT_EQ(watch.shown(), "0 0 1");
  watch.ticks(60);
  watch.click(watch.form.cmdstart);  // stop at 0 1 0
  watch.ticks(3);
  watch.click(watch.form.cmdstart);
  watch.ticks(2);
  EXPECT_EQ(watch.shown(), "0 1 2");
}

TEST(RunControl, EnablingTheTimerComesBeforeTheStopText) {
  Stopwatch watch;
  watch.form.cmdstart.setText("Start");
  std::vector<bool> timerWhenTextChanged;
  watch.form.cmdstart.Change = [&] { timerWhenTextChanged.push_back(watch.form.Timer.enabled()); };
  watch.click(watch.form.cmdstart);
  watch.click(watch.form.cmdstart);
  EXPECT_EQ(timerWhenTextChanged, (std::vector<bool>{true, false}));
}

}  // namespace
