// The pointer's shape over the hot spots, as WM_SETCURSOR leaves it.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "app/control_table.h"
#include "resources/cursor_hot_spots.h"
#include "tests/win32/open_stopwatch.h"

namespace {

struct CursorRow {
  POINT client;
  std::string_view image;  // empty for the system's arrow
};

POINT HotSpotOf(std::string_view image) {
  for (const auto& spot : cursor_hot_spots::kCursorHotSpots)
    if (spot.name == image) return {spot.x, spot.y};
  ADD_FAILURE() << "no hot spot for " << image;
  return {};
}

HCURSOR CursorShownAt(HWND window, POINT client) {
  POINT screen = client;
  ClientToScreen(window, &screen);
  SetCursorPos(screen.x, screen.y);
  SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  return GetCursor();
}

TEST(StopwatchCursors, EachHotSpotShowsItsCursorWithItsHotSpotAndTheRestTheArrow) {
  std::vector<CursorRow> rows;
  for (const forms::LabelSpec& label : app::kLabelTable)  // the displays show the arrow
    rows.push_back(
        {{label.box.left + label.box.width / 2, label.box.top + label.box.height / 2}, label.cursor.image});
  rows.push_back({{240, 300}, ""});  // the case
  OpenStopwatch watch;
  ASSERT_TRUE(watch.opened());
  const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  for (const CursorRow& row : rows) {
    SCOPED_TRACE(row.image.empty() ? "arrow" : row.image);
    const HCURSOR shown = CursorShownAt(watch.handle(), row.client);
    if (row.image.empty()) {
      EXPECT_EQ(shown, arrow);
      continue;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, arrow);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(shown, &info));
    EXPECT_FALSE(info.fIcon) << "a cursor, not an icon";
    const POINT hotSpot = HotSpotOf(row.image);
    EXPECT_EQ(info.xHotspot, static_cast<DWORD>(hotSpot.x));
    EXPECT_EQ(info.yHotspot, static_cast<DWORD>(hotSpot.y));
    BITMAP mask{};
    GetObjectA(info.hbmMask, sizeof mask, &mask);
    EXPECT_EQ(mask.bmWidth, 32) << "built from the 32 x 32 picture the hot spots are given for";
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
  }
}

}  // namespace
