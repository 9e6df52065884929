// The boxes kept for each label's texts: the least recently used one goes when a label has kept its fill, and
// each box that goes is let go of once, so that the server's pixmaps stay bounded.

#include "hosts/qt/rendered_boxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/form1.h"

namespace {

TEST(RenderedBoxes, DropsTheLeastRecentlyUsedAndLetsGoOfEveryBoxOnce) {
  app::Form1 form;
  std::uint32_t drawn = 0;
  std::vector<std::uint32_t> released;
  qt_host::RenderedBoxes<std::uint32_t> boxes(
      2, [&](const forms::Label&) { return ++drawn; }, [&](std::uint32_t& box) { released.push_back(box); });
  const auto show = [&](const char* text) {
    form.lblmin.setText(text);
    return boxes.get(form.lblmin);
  };
  EXPECT_EQ(show("1"), 1u);
  EXPECT_EQ(show("2"), 2u);
  EXPECT_EQ(show("1"), 1u) << "a kept text is drawn again";
  EXPECT_EQ(show("3"), 3u);
  EXPECT_EQ(released, std::vector<std::uint32_t>{2}) << "not the least recently used box dropped";
  EXPECT_EQ(show("1"), 1u);
  boxes.clear();
  std::sort(released.begin(), released.end());
  EXPECT_EQ(released, (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_EQ(show("1"), 4u) << "a cleared box is drawn anew";
}

}  // namespace
