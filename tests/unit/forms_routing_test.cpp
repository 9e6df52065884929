#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/label.h"
#include "forms/painter.h"
#include "forms/text_colour.h"
#include "forms/timer.h"
#include "tests/unit/fake_host.h"

namespace {

using forms::MouseButton;
using forms::Point;

// Two labels side by side on a small form, with every event logged.
struct RoutingForm : forms::Form {
  RoutingForm() : Form({"test", {100, 50}, "", ""}) {
    a.Click = [this] { log.push_back("click a"); };
    b.Click = [this] { log.push_back("click b"); };
    a.Change = [this] { log.push_back("change a to " + a.text()); };
    MouseDown = [this](const forms::MouseDownArgs& args) {
      log.push_back("down " + std::to_string(static_cast<int>(args.button)) + " at " +
                    std::to_string(args.position.x) + "," + std::to_string(args.position.y));
    };
    timer.Tick = [this] { log.push_back("tick"); };
  }

  forms::Label a{*this, {"a", {10, 10, 20, 10}, "", {}, {"cursor-a"}}};
  forms::Label b{*this, {"b", {40, 10, 20, 10}, "", {}, {}}};
  forms::Timer timer{*this, {"timer", 20}};
  std::vector<std::string> log;
};

constexpr Point kInA{15, 15};
constexpr Point kInB{45, 15};
constexpr Point kOnForm{80, 40};

struct Press {
  enum Kind { Down, DoubleDown, Up, Cancel } kind;
  MouseButton button;
  Point at;
};

struct RoutingCase {
  const char* name;
  std::vector<Press> input;
  std::vector<std::string> expected;
};

// So that ctest lists each row by its name.
void PrintTo(const RoutingCase& row, std::ostream* out) {
  *out << row.name;
}

class Routing : public testing::TestWithParam<RoutingCase> {};

TEST_P(Routing, DeliversOnlyTheEventsOfTheRules) {
  RoutingForm form;
  FakeHost host(form);
  for (const Press& press : GetParam().input) {
    switch (press.kind) {
      case Press::Down:
        form.mousePressed(press.button, forms::kNoShift, press.at);
        break;
      case Press::DoubleDown:
        form.mousePressed(press.button, forms::kNoShift, press.at);
        form.mouseDoubleClicked();
        break;
      case Press::Up:
        form.mouseReleased(press.button, press.at);
        break;
      case Press::Cancel:
        form.mousePressCancelled();
        break;
    }
  }
  EXPECT_EQ(form.log, GetParam().expected);
}

constexpr auto L = MouseButton::Left;
constexpr auto R = MouseButton::Right;

INSTANTIATE_TEST_SUITE_P(
    Form, Routing,
    testing::Values(
        RoutingCase{
            "PressAndReleaseOverOneLabelClicks", {{Press::Down, L, kInA}, {Press::Up, L, kInA}}, {"click a"}},
        RoutingCase{"ReleaseOverAnotherLabelIsNoClick", {{Press::Down, L, kInA}, {Press::Up, L, kInB}}, {}},
        RoutingCase{"ReleaseOutsideTheLabelIsNoClick", {{Press::Down, L, kInA}, {Press::Up, L, kOnForm}}, {}},
        RoutingCase{"PressOnFormThenReleaseOverLabelIsNoClick",
                    {{Press::Down, L, kOnForm}, {Press::Up, L, kInA}},
                    {"down 1 at 80,40"}},
        RoutingCase{"RightButtonOnLabelIsNeitherClickNorMouseDown",
                    {{Press::Down, R, kInA}, {Press::Up, R, kInA}},
                    {}},
        RoutingCase{
            "AnyButtonOnTheFormIsMouseDown",
            {{Press::Down, R, kOnForm}, {Press::Up, R, kOnForm}, {Press::Down, MouseButton::Middle, {0, 0}}},
            {"down 2 at 80,40", "down 4 at 0,0"}},
        RoutingCase{"DoubleClickOnLabelClicksOnce",
                    {{Press::Down, L, kInA},
                     {Press::Up, L, kInA},
                     {Press::DoubleDown, L, kInA},
                     {Press::Up, L, kInA}},
                    {"click a"}},
        RoutingCase{"DoubleClickOnTheFormIsTwoMouseDowns",
                    {{Press::Down, L, kOnForm}, {Press::Up, L, kOnForm}, {Press::DoubleDown, L, kOnForm}},
                    {"down 1 at 80,40", "down 1 at 80,40"}},
        RoutingCase{"ThirdPressAfterADoubleClickClicksAgain",
                    {{Press::Down, L, kInA},
                     {Press::Up, L, kInA},
                     {Press::DoubleDown, L, kInA},
                     {Press::Up, L, kInA},
                     {Press::Down, L, kInA},
                     {Press::Up, L, kInA}},
                    {"click a", "click a"}},
        RoutingCase{"PressOnFormForgetsAnEarlierLabelPress",
                    {{Press::Down, L, kInA}, {Press::Down, R, kOnForm}, {Press::Up, L, kInA}},
                    {"down 2 at 80,40"}},
        RoutingCase{"CancelledPressIsNoClickWhenItsReleaseComes",
                    {{Press::Down, L, kInA}, {Press::Cancel, L, kInA}, {Press::Up, L, kInA}},
                    {}},
        RoutingCase{"PressAfterACancelledOneClicksAgain",
                    {{Press::Down, L, kInA},
                     {Press::Cancel, L, kInA},
                     {Press::Up, L, kInA},
                     {Press::Down, L, kInB},
                     {Press::Up, L, kInB}},
                    {"click b"}},
        RoutingCase{"CancelWithNoPressChangesNothing",
                    {{Press::Cancel, L, kInA}, {Press::Down, L, kInA}, {Press::Up, L, kInA}},
                    {"click a"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(FormLabels, ChangeRunsInsideTheWriteThatChangesTheText) {
  RoutingForm form;
  FakeHost host(form);
  form.a.setText("1");
  form.log.push_back("after write");
  form.a.setText("1");  // the same text again is no change
  EXPECT_EQ(form.log, (std::vector<std::string>{"change a to 1", "after write"}));
  EXPECT_EQ(host.repainted, std::vector<std::string>{"a"});
}

TEST(FormLabels, CursorIsTheLabelsOverItsBoxAndTheArrowElsewhere) {
  RoutingForm form;
  EXPECT_STREQ(form.cursorAt(kInA).image, "cursor-a");
  EXPECT_STREQ(form.cursorAt({10, 10}).image, "cursor-a");  // the top-left pixel is inside
  EXPECT_TRUE(form.cursorAt({30, 10}).isDefault());         // the right edge is outside
  EXPECT_TRUE(form.cursorAt(kInB).isDefault());
  EXPECT_TRUE(form.cursorAt(kOnForm).isDefault());
}

TEST(FormTimer, TicksOnlyWhileEnabledAndTellsTheHostOfEachChange) {
  RoutingForm form;
  FakeHost host(form);
  form.timer.tick();
  form.timer.setEnabled(true);
  form.timer.setEnabled(true);
  form.timer.tick();
  form.timer.setEnabled(false);
  form.timer.tick();
  EXPECT_EQ(form.log, std::vector<std::string>{"tick"});
  EXPECT_EQ(host.timerStates, (std::vector<bool>{true, false}));
}

TEST(FormEnd, NoHandlerRunsAfterTheProgramEnds) {
  RoutingForm form;
  FakeHost host(form);
  form.timer.setEnabled(true);
  form.end();
  form.timer.tick();
  form.mousePressed(L, forms::kNoShift, kInA);
  form.mouseReleased(L, kInA);
  form.mousePressed(L, forms::kNoShift, kOnForm);
  form.a.setText("2");
  EXPECT_EQ(host.ends, 1);
  EXPECT_TRUE(form.log.empty()) << form.log.front();
}

TEST(FormErrors, AnErrorInAHandlerIsReportedByTheHostAndEndsTheRun) {
  RoutingForm form;
  FakeHost host(form);
  form.timer.Tick = [] { throw std::overflow_error("count overflow"); };
  form.timer.setEnabled(true);
  form.timer.tick();
  form.timer.tick();
  EXPECT_EQ(host.failures, std::vector<std::string>{"count overflow"});
}

// Records the drawing calls of a paint.
struct RecordingPainter : forms::Painter {
  void drawBackground(const forms::Rect& r) override {
    calls.push_back("background " + std::to_string(r.left) + "," + std::to_string(r.top));
  }
  void drawText(const forms::Rect& box, std::string_view text, const forms::Font&) override {
    calls.push_back("text " + std::string(text) + " at " + std::to_string(box.left));
  }
  std::vector<std::string> calls;
};

TEST(FormPaint, DrawsTheBackgroundThenTheTextOfEachLabelInTheArea) {
  RoutingForm form;
  form.a.setText("x");
  form.b.setText("y");
  RecordingPainter whole, leftHalf, emptyLabel;
  form.paint(whole, {0, 0, 100, 50});
  form.paint(leftHalf, {0, 0, 35, 50});
  EXPECT_EQ(whole.calls, (std::vector<std::string>{"background 0,0", "text x at 10", "text y at 40"}));
  EXPECT_EQ(leftHalf.calls, (std::vector<std::string>{"background 0,0", "text x at 10"}));
  form.a.setText("");
  form.paint(emptyLabel, {0, 0, 35, 50});
  EXPECT_EQ(emptyLabel.calls, std::vector<std::string>{"background 0,0"});
}

struct TextColourRow {
  const char* name;
  forms::Rgb text;
  forms::Rgb key;
  forms::Rgb drawn;
};

TEST(TextColour, TextInTheKeyColourTakesTheNearestGreyOffTheKey) {
  const TextColourRow rows[] = {
      {"white text under a white key", 0xFFFFFF, 0xFFFFFF, 0xFEFEFE},
      {"white text with an alpha byte", 0xFFFFFFFF, 0x00FFFFFF, 0xFEFEFE},
      {"black text under a white key", 0x000000, 0xFFFFFF, 0x000000},
      {"near-white text stays", 0xFEFFFF, 0xFFFFFF, 0xFEFFFF},
      {"black text under a black key", 0x000000, 0x000000, 0x010101},
      {"mid grey under the same key", 0x807F80, 0x807F80, 0x7F807F},
  };
  for (const TextColourRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(forms::TextColourClearOfKey(row.text, row.key), row.drawn);
  }
}

}  // namespace
