// The window as it first shows: its size, place, frame, icon and picture.
#include <gtest/gtest.h>

#include <sstream>

#include "harness/stopwatch_session.h"
#include "harness/wait.h"
#include "harness/window_properties.h"
#include "harness/window_search.h"
#include "row_names.h"
#include "skin_picture.h"
#include "stopwatch_layout.h"

namespace {

using namespace desktop;

struct Desktop {
  const char* name;
  bool window_manager;
};

class WindowPlacement : public testing::TestWithParam<Desktop> {};

TEST_P(WindowPlacement, IsOneUndecoratedWindowCentredOnTheScreen) {
  StopwatchSession session(WithWindowManager(GetParam().window_manager));
  session.launch();
  Display* x = session.x();

  EXPECT_EQ(ViewableWindowsTitled(x, kWindowTitle).size(), 1u);
  const auto rect = session.windowRect();
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->size(), layout::kWindowSize);
  const Point centred{(kScreenSize.width - layout::kWindowSize.width) / 2,
                      (kScreenSize.height - layout::kWindowSize.height) / 2};
  EXPECT_EQ(rect->origin(), centred);

  EXPECT_EQ(MotifDecorations(x, session.client()), 0ul) << "_MOTIF_WM_HINTS should ask for no decorations";
  const Window frame = TopLevelAncestor(x, session.client());
  EXPECT_EQ(ScreenRect(x, frame), rect) << "something frames the window";
  if (const auto extents = Property32(x, session.client(), "_NET_FRAME_EXTENTS")) {
    EXPECT_EQ(*extents, (std::vector<unsigned long>{0, 0, 0, 0})) << "_NET_FRAME_EXTENTS";
  }
}

INSTANTIATE_TEST_SUITE_P(Window, WindowPlacement,
                         testing::Values(Desktop{"UnderAWindowManager", true},
                                         Desktop{"OnABareServer", false}),
                         RowName());

TEST(Window, HasAnIcon) {
  StopwatchSession session;
  session.launch();
  const auto icon = Property32(session.x(), session.client(), "_NET_WM_ICON");
  ASSERT_TRUE(icon) << "_NET_WM_ICON is not set";
  // Width, height, then that many ARGB pixels, for each size the icon comes in.
  ASSERT_GE(icon->size(), 3u);
  const unsigned long width = (*icon)[0], height = (*icon)[1];
  EXPECT_GT(width, 0u);
  EXPECT_GT(height, 0u);
  EXPECT_GE(icon->size(), 2 + width * height);
}

// Wherever the window shows, outside the boxes that draw text, it shows the picture's own colours.
TEST(Window, ShowsThePictureUnchanged) {
  StopwatchSession session;
  session.launch();
  std::ostringstream differences;
  Image seen;
  const bool matches = WaitUntil([&] {  // on a slow machine the first paint can land late
    differences.str("");
    seen = session.capture();
    const PixelMask shown = session.shape();
    int count = 0;
    for (int y = 0; y < seen.height(); ++y)
      for (int x = 0; x < seen.width(); ++x) {
        const Point p{x, y};
        if (!shown.contains(p) || layout::InAnyBox(p) || seen.at(p) == SkinPicture().at(p)) continue;
        if (count++ < 5)
          differences << " " << p << " shows " << Describe(seen.at(p)) << " for "
                      << Describe(SkinPicture().at(p));
      }
    differences << " (" << count << " pixels in all)";
    return count == 0;
  });
  EXPECT_TRUE(matches) << "the window differs from the picture at" << differences.str()
                       << "; screenshot: " << session.keepPicture(seen, "window-picture");
}

}  // namespace
