// What the window shows, read back from its client area.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>

#include "forms/label.h"
#include "hosts/win32/resource_names.h"
#include "hosts/win32/skin_bitmap.h"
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

// The skin file's own 16-bit 5-5-5 pixels, rows from the top, read from its bytes without GDI.
struct FilePixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint16_t> values;
  int channel(int x, int y, int shift) const {
    return values[static_cast<std::size_t>(y) * width + x] >> shift & 31;
  }
  bool white(int x, int y) const {
    return (values[static_cast<std::size_t>(y) * width + x] & 0x7FFF) == 0x7FFF;
  }
};

FilePixels ReadSkinFile() {
  HRSRC found = FindResourceA(nullptr, "SKINFILE", RT_RCDATA);
  if (!found) return {};
  const auto* file = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
  const auto* header = reinterpret_cast<const BITMAPFILEHEADER*>(file);
  const auto* info = reinterpret_cast<const BITMAPINFOHEADER*>(file + sizeof(BITMAPFILEHEADER));
  if (info->biBitCount != 16 || info->biHeight <= 0) return {};
  FilePixels pixels{info->biWidth, info->biHeight, {}};
  const std::size_t stride = (static_cast<std::size_t>(pixels.width) * 2 + 3) / 4 * 4;
  for (int y = 0; y < pixels.height; ++y) {
    const BYTE* row = file + header->bfOffBits + stride * static_cast<std::size_t>(pixels.height - 1 - y);
    for (int x = 0; x < pixels.width; ++x)
      pixels.values.push_back(static_cast<std::uint16_t>(row[2 * x] | row[2 * x + 1] << 8));
  }
  return pixels;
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

TEST_F(StopwatchPainting, BoxesRepaintedOneAfterAnotherShowWhatAWholeRepaintShows) {
  // Each box's paint goes through the back buffer the paint before left, drawn at another place.
  for (const auto& [name, text] : {std::pair{"lblmilsec", "47"},
                                   {"lblmin", "3"},
                                   {"lblsec", "59"},
                                   {"cmdstart", "Stop"},
                                   {"lblmilsec", "48"}}) {
    watch.label(name).setText(text);
    ASSERT_TRUE(paintedEverything());
  }
  const Pixels boxByBox = ReadClientPixels(watch.handle());
  InvalidateRect(watch.handle(), nullptr, FALSE);
  ASSERT_TRUE(paintedEverything());
  const Pixels whole = ReadClientPixels(watch.handle());
  ASSERT_EQ(boxByBox.width, whole.width);
  ASSERT_EQ(boxByBox.height, whole.height);
  int different = 0;
  std::string first;
  for (int y = 0; y < whole.height; ++y)
    for (int x = 0; x < whole.width; ++x)
      if (boxByBox.at(x, y) != whole.at(x, y) && different++ == 0)
        first = "at " + std::to_string(x) + "," + std::to_string(y);
  EXPECT_EQ(different, 0) << "first " << first;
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

TEST_F(StopwatchPainting, WhereTheSkinIsWhiteTheWindowShowsExactlyWhite) {
  const FilePixels skin = ReadSkinFile();
  ASSERT_GT(skin.width, 0);
  const Pixels shown = ReadClientPixels(watch.handle());
  int whitePixels = 0;
  int notWhite = 0;
  std::string first;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      if (!skin.white(x, y)) continue;
      ++whitePixels;
      if (shown.at(x, y) != 0xFFFFFF && notWhite++ == 0)
        first = std::to_string(shown.at(x, y)) + " at " + std::to_string(x) + "," + std::to_string(y);
    }
  }
  EXPECT_GT(whitePixels, 0);
  EXPECT_EQ(notWhite, 0) << "first " << first;
}

// The host widens the skin's 5-bit channels itself, into pixels of its own, so no display conversion can turn
// the white surround into a grey that the colour key misses.
TEST(SkinBitmap, HoldsTheSkinAs32BitPixelsWithEveryFileChannelKeptAnd31AtExactly255) {
  win32_host::SkinBitmap bitmap;
  ASSERT_TRUE(bitmap.load(GetModuleHandleA(nullptr), win32_host::BitmapResourceId("skin")));
  DIBSECTION section{};
  ASSERT_EQ(GetObjectA(GetCurrentObject(bitmap.dc(), OBJ_BITMAP), sizeof section, &section),
            static_cast<int>(sizeof section))
      << "the skin is a device-dependent bitmap: the display decides what its white becomes";
  ASSERT_EQ(section.dsBm.bmBitsPixel, 32);

  const FilePixels skin = ReadSkinFile();
  ASSERT_EQ(section.dsBm.bmWidth, skin.width);
  ASSERT_EQ(section.dsBm.bmHeight, skin.height);
  const auto* held = static_cast<const std::uint32_t*>(section.dsBm.bmBits);
  int mismatches = 0;
  std::string first;
  for (int y = 0; y < skin.height; ++y) {
    for (int x = 0; x < skin.width; ++x) {
      const std::uint32_t pixel = held[static_cast<std::size_t>(y) * skin.width + x] & 0xFFFFFF;
      for (int channel = 0; channel < 3; ++channel) {
        const int five = skin.channel(x, y, 5 * channel);
        const int eight = static_cast<int>(pixel >> (8 * channel) & 0xFF);
        const bool right = (eight >> 3) == five && (five != 31 || eight == 255) && (five != 0 || eight == 0);
        if (!right && mismatches++ == 0)
          first = std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(five) + " became " +
                  std::to_string(eight);
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << "first at " << first;
}

// Sets the system's button-text colour for the length of a test, as a colour scheme does.
class ButtonTextColour {
 public:
  explicit ButtonTextColour(COLORREF colour) : saved_(GetSysColor(COLOR_BTNTEXT)) { set(colour); }
  ButtonTextColour(const ButtonTextColour&) = delete;
  ButtonTextColour& operator=(const ButtonTextColour&) = delete;
  ~ButtonTextColour() { set(saved_); }

 private:
  static void set(COLORREF colour) {
    const INT element = COLOR_BTNTEXT;
    SetSysColors(1, &element, &colour);
  }
  COLORREF saved_;
};

struct SchemeRow {
  const char* name;
  COLORREF buttonText;
  std::uint32_t digitsShownIn;  // 0x00RRGGBB
};

TEST(StopwatchPaintingInColourSchemes, DigitsAreDrawnInTheButtonTextColourButNeverInTheKeyColour) {
  const SchemeRow rows[] = {
      {"black button text, the usual scheme", RGB(0, 0, 0), 0x000000},
      {"white button text, as High Contrast Black has", RGB(255, 255, 255), 0xFEFEFE},
  };
  for (const SchemeRow& row : rows) {
    SCOPED_TRACE(row.name);
    ButtonTextColour scheme(row.buttonText);
    ASSERT_EQ(GetSysColor(COLOR_BTNTEXT), row.buttonText);
    OpenStopwatch watch;
    ASSERT_TRUE(watch.opened());
    forms::Label& minutes = watch.label("lblmin");
    minutes.setText("88");
    ASSERT_TRUE(
        PumpMessagesUntil(watch.window(), [&] { return !GetUpdateRect(watch.handle(), nullptr, FALSE); }));

    const FilePixels skin = ReadSkinFile();
    const Pixels shown = ReadClientPixels(watch.handle());
    const forms::Rect& box = minutes.box();
    int inTextColour = 0;
    int inKeyColour = 0;
    for (int y = box.top; y < box.bottom(); ++y) {
      for (int x = box.left; x < box.right(); ++x) {
        if (shown.at(x, y) == row.digitsShownIn) ++inTextColour;
        if (shown.at(x, y) == 0xFFFFFF && !skin.white(x, y)) ++inKeyColour;
      }
    }
    EXPECT_GT(inTextColour, 10) << "the digits' strokes";
    EXPECT_EQ(inKeyColour, 0) << "pixels of the digits that the colour key would cut out";
  }
}

}  // namespace
