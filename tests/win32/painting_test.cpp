// What the window shows, read back from its client area.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

#include "forms/label.h"
#include "tests/win32/client_pixels.h"
#include "tests/win32/message_pump.h"
#include "tests/win32/open_stopwatch.h"

namespace {

int ChannelDistance(std::uint32_t a, std::uint32_t b) {
  int largest = 0;
  for (int shift : {0, 8, 16})
    largest = std::max(
        largest, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return largest;
}

std::uint32_t AsRgb(COLORREF colour) {  // 0x00BBGGRR to 0x00RRGGBB
  return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

class StopwatchPainting : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(watch.opened());
    ASSERT_TRUE(paintedEverything());
  }
  bool paintedEverything() {
    return PumpMessagesUntil(watch.window(), [&] { return !GetUpdateRect(watch.handle(), nullptr, FALSE); });
  }
  OpenStopwatch watch;
};

TEST_F(StopwatchPainting, ATextChangeRepaintsOnlyThatLabelsBox) {
  for (const char* name : {"lblmin", "lblsec", "lblmilsec", "cmdstart", "Label1"}) {
    SCOPED_TRACE(name);
    forms::Label& label = watch.label(name);
    label.setText("12");
    RECT update;
    ASSERT_TRUE(GetUpdateRect(watch.handle(), &update, FALSE));
    const forms::Rect& box = label.box();
    EXPECT_EQ(update.left, box.left);
    EXPECT_EQ(update.top, box.top);
    EXPECT_EQ(update.right, box.right());
    EXPECT_EQ(update.bottom, box.bottom());
    ASSERT_TRUE(paintedEverything());
  }
}

TEST_F(StopwatchPainting, ShowsTheSkinUnscaledWithEachTextInsideItsBox) {
  forms::Label& minutes = watch.label("lblmin");
  minutes.setText("8888888888");                   // far wider than its box
  InvalidateRect(watch.handle(), nullptr, FALSE);  // a whole repaint, as when the window is uncovered
  ASSERT_TRUE(paintedEverything());

  const Pixels skin = DecodeBitmapFileResource("SKINFILE");
  const Pixels shown = ReadClientPixels(watch.handle());
  ASSERT_EQ(shown.width, 408);
  ASSERT_EQ(shown.height, 348);
  ASSERT_GE(skin.width, shown.width);
  ASSERT_GE(skin.height, shown.height);

  // Only the displays have text; the hot spots' labels are empty and must leave the skin alone.
  const forms::Rect textBoxes[] = {minutes.box(), watch.label("lblsec").box(),
                                   watch.label("lblmilsec").box()};
  const std::uint32_t textColour = AsRgb(GetSysColor(COLOR_BTNTEXT));
  int differentOutsideLabels = 0;
  int closestToTextColour = 0xFF;
  std::string firstDifference;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      const forms::Point p{x, y};
      if (minutes.box().contains(p))
        closestToTextColour = std::min(closestToTextColour, ChannelDistance(shown.at(x, y), textColour));
      if (std::any_of(std::begin(textBoxes), std::end(textBoxes),
                      [&](const auto& box) { return box.contains(p); }))
        continue;
      if (shown.at(x, y) != skin.at(x, y) && differentOutsideLabels++ == 0)
        firstDifference = "at " + std::to_string(x) + "," + std::to_string(y);
    }
  }
  EXPECT_EQ(differentOutsideLabels, 0) << "first " << firstDifference;
  EXPECT_LE(closestToTextColour, 0x40) << "the minutes' digits are drawn in the button text colour";
}

}  // namespace
