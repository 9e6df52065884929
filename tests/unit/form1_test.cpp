#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// The face as the user meets it, written out here rather than read back from the table the form is built
// from.
struct ExpectedLabel {
  const char* name;
  int left, top, width, height;
  const char* text;
  const char* font;  // empty: the default interface font
  int points;
  const char* cursor;  // empty: the default arrow
};

// clang-format off
constexpr ExpectedLabel kExpectedLabels[] = {
    {"lblmin",    192, 216, 17, 17, "0", "Tahoma", 9, ""},
    {"lblsec",    232, 216, 17, 17, "0", "Tahoma", 9, ""},
    {"lblmilsec", 272, 216, 17, 17, "0", "Tahoma", 9, ""},
    {"cmdstart",  216, 112, 25, 9,  "",  "",       0, "startstop"},
    {"cmdreset",  160, 144, 9,  17, "",  "",       0, "reset"},
    {"Label1",    288, 128, 17, 9,  "",  "",       0, "close"},
};
// clang-format on

TEST(Form1, HasExactlyTheSixLabelsOfTheFaceWithTheirStartValues) {
  Stopwatch watch;
  ASSERT_EQ(watch.form.labels().size(), std::size(kExpectedLabels));
  for (const ExpectedLabel& expected : kExpectedLabels) {
    const forms::Label* label = watch.form.findLabel(expected.name);
    ASSERT_NE(label, nullptr) << expected.name;
    const forms::Rect box = label->box();
    EXPECT_EQ((std::vector<int>{box.left, box.top, box.width, box.height}),
              (std::vector<int>{expected.left, expected.top, expected.width, expected.height}))
        << expected.name;
    EXPECT_EQ(label->text(), expected.text) << expected.name;
    EXPECT_STREQ(label->font().face, expected.font) << expected.name;
    EXPECT_EQ(label->font().points, expected.points) << expected.name;
    EXPECT_STREQ(label->cursor().image, expected.cursor) << expected.name;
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
  for (const ExpectedLabel& label : kExpectedLabels)
    watch.form.mousePressed(forms::MouseButton::Right, forms::kNoShift, {label.left, label.top});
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
