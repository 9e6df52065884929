// The window moving to a monitor of another dpi, in the order Windows sends it: WM_GETDPISCALEDSIZE asks for
// the size at the new dpi, then WM_DPICHANGED brings the rectangle made from it. And the conversion between
// the form's pixels and the display's at every usual scale.

#include <gtest/gtest.h>

#include <windowsx.h>

#include <cstdlib>
#include <string>

#include "forms/label.h"
#include "hosts/win32/display_scale.h"
#include "resources/scaled_artwork.h"
#include "tests/win32/client_pixels.h"
#include "tests/win32/message_pump.h"
#include "tests/win32/open_stopwatch.h"

namespace {

using win32_host::DisplayScale;

constexpr UINT kDpiChanged = 0x02E0;
constexpr UINT kGetDpiScaledSize = 0x02E4;

struct ScaleRow {
  const char* name;
  int dpi;
  SIZE client;  // round(408 s) x round(348 s)
};

constexpr ScaleRow kScales[] = {{"Percent125", 120, {510, 435}},  {"Percent150", 144, {612, 522}},
                                {"Percent175", 168, {714, 609}},  {"Percent200", 192, {816, 696}},
                                {"Percent250", 240, {1020, 870}}, {"Percent300", 288, {1224, 1044}}};

class ScaleConversion : public testing::TestWithParam<ScaleRow> {};

TEST_P(ScaleConversion, EveryDevicePixelBelongsToTheSkinPixelWhoseScaledSpanHoldsIt) {
  const DisplayScale scale{GetParam().dpi};
  const forms::Size client = scale.toDevice(forms::Size{408, 348});
  EXPECT_EQ(client.width, GetParam().client.cx);
  EXPECT_EQ(client.height, GetParam().client.cy);
  for (int device = -4; device < client.width; ++device) {
    const int skin = scale.toSkin(device);
    ASSERT_LE(scale.toDevice(skin), device) << "device pixel " << device;
    ASSERT_GT(scale.toDevice(skin + 1), device) << "device pixel " << device;
  }
}

INSTANTIATE_TEST_SUITE_P(Dpi, ScaleConversion, testing::ValuesIn(kScales),
                         [](const testing::TestParamInfo<ScaleRow>& row) {
                           return std::string(row.param.name);
                         });

// The client area at 200 % as the render for it shows it: white outside the drawing.
std::uint32_t RenderedAt(const Pixels& render, int x, int y) {
  for (const auto& placed : scaled_artwork::kSkinRenders) {
    if (placed.percent != 200) continue;
    const int rx = x - placed.left;
    const int ry = y - placed.top;
    if (rx >= 0 && ry >= 0 && rx < render.width && ry < render.height) return render.at(rx, ry);
  }
  return 0x00FFFFFF;
}

class DpiChange : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(watch.opened()); }

  // Returns whether the window answered the size question, and the size it gave.
  bool moveToDpi(int dpi, SIZE& asked) {
    asked = {};
    const bool answered =
        SendMessageA(watch.handle(), kGetDpiScaledSize, dpi, reinterpret_cast<LPARAM>(&asked));
    // At the screen's corner, so that the whole window is on the screen to be read back.
    RECT suggested{0, 0, asked.cx, asked.cy};
    SendMessageA(watch.handle(), kDpiChanged, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    return answered &&
           PumpMessagesUntil(watch.window(), [&] { return !GetUpdateRect(watch.handle(), nullptr, FALSE); });
  }
  SIZE clientSize() const {
    RECT client;
    GetClientRect(watch.handle(), &client);
    return {client.right, client.bottom};
  }
  LPARAM deviceCentreOf(const char* label, const DisplayScale& scale) const {
    const forms::Rect box = scale.toDevice(watch.label(label).box());
    return MAKELPARAM(box.left + box.width / 2, box.top + box.height / 2);
  }

  OpenStopwatch watch;
};

TEST_F(DpiChange, ToTwiceTheDpiTheWindowTakesTheScaledSizeAndShowsTheSkinDrawnForIt) {
  SIZE asked;
  ASSERT_TRUE(moveToDpi(192, asked));
  EXPECT_EQ(asked.cx, 816);
  EXPECT_EQ(asked.cy, 696);
  EXPECT_EQ(clientSize().cx, 816);
  EXPECT_EQ(clientSize().cy, 696);

  const Pixels render = DecodeBitmapFileResource("SKIN200FILE");
  ASSERT_GT(render.width, 0);
  const Pixels shown = ReadClientPixels(watch.handle());
  const DisplayScale scale{192};
  int wrongWhite = 0, wrongColour = 0;
  for (int y = 0; y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x) {
      const forms::Point skinPixel = scale.toSkin(forms::Point{x, y});
      bool inText = false;
      for (const char* name : {"lblmin", "lblsec", "lblmilsec"})
        inText = inText || watch.label(name).box().contains(skinPixel);
      if (inText) continue;
      const std::uint32_t expected = RenderedAt(render, x, y);
      // Exactly the white pixels of the render are white; the others are its colours (GDI's own widening of
      // the file may differ from the program's by a step).
      if ((expected == 0x00FFFFFF) != (shown.at(x, y) == 0x00FFFFFF)) ++wrongWhite;
      for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((expected >> shift) & 0xFF) -
                     static_cast<int>((shown.at(x, y) >> shift) & 0xFF)) > 8) {
          ++wrongColour;
          break;
        }
    }
  EXPECT_EQ(wrongWhite, 0) << "pixels white in one and not the other";
  EXPECT_EQ(wrongColour, 0) << "pixels not the render's colour";
}

TEST_F(DpiChange, HotSpotsAnswerAtTheirScaledPlacesAndShowCursorsOfTheSystemSizeForTheDpi) {
  SIZE asked;
  ASSERT_TRUE(moveToDpi(192, asked));
  const DisplayScale scale{192};
  const LPARAM at = deviceCentreOf("cmdstart", scale);
  SendMessageA(watch.handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(watch.handle(), WM_LBUTTONUP, 0, at);
  EXPECT_EQ(watch.label("cmdstart").text(), "Start") << "the click at the scaled hot spot did not reach it";

  POINT screen{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
  ClientToScreen(watch.handle(), &screen);
  SetCursorPos(screen.x, screen.y);
  SendMessageA(watch.handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(watch.handle()),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(GetCursor(), &info));
  BITMAP mask{};
  GetObjectA(info.hbmMask, sizeof mask, &mask);
  EXPECT_EQ(mask.bmWidth, win32_host::CursorSizeForDpi(192));
  EXPECT_GE(mask.bmWidth, 64);
  DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
}

TEST_F(DpiChange, BackAtTheFirstDpiTheWindowIsAsItWas) {
  const Pixels before = ReadClientPixels(watch.handle());
  SIZE asked;
  ASSERT_TRUE(moveToDpi(144, asked));
  EXPECT_EQ(clientSize().cx, 612);
  ASSERT_TRUE(moveToDpi(96, asked));
  EXPECT_EQ(clientSize().cx, 408);
  EXPECT_EQ(clientSize().cy, 348);
  EXPECT_TRUE(ReadClientPixels(watch.handle()).values == before.values);
}

}  // namespace
