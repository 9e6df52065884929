#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/control_table.h"
#include "tests/unit/recording_user32.h"
#include "tests/unit/stopwatch_fixture.h"

namespace {

TEST(Form1, StartsAtZeroStoppedWithEmptyHotSpots) {
  Stopwatch watch;
  EXPECT_EQ(watch.shown(), "0 0 0");
  EXPECT_EQ(watch.form.cmdstart.text(), "");
  EXPECT_FALSE(watch.form.Timer.enabled());
  EXPECT_EQ(watch.form.Timer.interval(), 20);
  EXPECT_EQ(watch.form.title(), "Form1");
  EXPECT_EQ(watch.form.clientSize().width, 408);
  EXPECT_EQ(watch.form.clientSize().height, 348);
}

TEST(Form1, EveryControlOfTheTableIsBuiltFromItsRow) {
  Stopwatch watch;
  ASSERT_EQ(watch.form.labels().size(), std::size(app::kLabelTable));
  for (const forms::LabelSpec& row : app::kLabelTable) {
    const forms::Label* label = watch.form.findLabel(row.name);
    ASSERT_NE(label, nullptr) << row.name;
    EXPECT_EQ(label->box().left, row.box.left) << row.name;
    EXPECT_EQ(label->box().width, row.box.width) << row.name;
    EXPECT_STREQ(label->cursor().image, row.cursor.image) << row.name;
  }
}

TEST(Form1, LoadMakesWhiteTheColourKeyOfALayeredWindow) {
  Stopwatch watch;
  User32Calls().clear();
  watch.form.load();
  EXPECT_EQ(User32Calls(), (std::vector<std::string>{
                               "GetWindowLongA(-20)",
                               "SetWindowLongA(-20, 0x80100)",  // layered added, the other bit kept
                               "SetLayeredWindowAttributes(0xFFFFFF, 0, 1)",
                           }));
}

TEST(Form1, PressOnTheBodyAsksForTheSystemMoveWithAnyButton) {
  for (auto button : {forms::MouseButton::Left, forms::MouseButton::Right, forms::MouseButton::Middle}) {
    Stopwatch watch;
    User32Calls().clear();
    watch.form.mousePressed(button, forms::kShiftKey, {240, 300});
    EXPECT_EQ(User32Calls(), (std::vector<std::string>{"ReleaseCapture()", "SendMessageA(0xA1, 2, 0)"}));
  }
}

TEST(Form1, PressOnADisplayOrHotSpotStartsNoMove) {
  Stopwatch watch;
  User32Calls().clear();
  for (const forms::LabelSpec& row : app::kLabelTable)
    watch.form.mousePressed(forms::MouseButton::Right, forms::kNoShift, {row.box.left, row.box.top});
  EXPECT_TRUE(User32Calls().empty());
}

TEST(Form1, CloseHotSpotEndsTheProgramInAnyState) {
  for (int startClicks : {0, 1, 2}) {
    Stopwatch watch;
    for (int i = 0; i < startClicks; ++i) watch.click(watch.form.cmdstart);
    watch.show("1", "2", "3");
    watch.click(watch.form.Label1);
    EXPECT_EQ(watch.host.ends, 1);
    watch.ticks(1);
    watch.click(watch.form.cmdreset);
    EXPECT_EQ(watch.shown(), "1 2 3") << "no handler runs after the close";
  }
}

}  // namespace
