// Each blue pusher cap lies on its push button's hot-spot box, in the skin and in every scaled render: a
// press anywhere on a cap reaches the button, and the button's box is mostly cap.

#include "bmp_file.h"
#include "resources/pixel_rules.h"
#include "resources/scaled_artwork.h"
#include "resources/skin_controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

namespace resources_test {
namespace {

// Clearly blue, unlike the dark case or the steel stems, which are grey with only a hint of blue.
bool isCapBlue(const Rgb5& c) {
  return c.blue >= std::max(c.red, c.green) + 5;
}

struct Render {
  std::string file;
  int percent;
  int left;  // where the file's pixels start on the scaled client area
  int top;
};
void PrintTo(const Render& render, std::ostream* out) {
  *out << render.file;
}

std::vector<Render> renders() {
  std::vector<Render> all{{"skin.bmp", 100, 0, 0}};
  for (const scaled_artwork::SkinRender& render : scaled_artwork::kSkinRenders)
    all.push_back(
        {"skin_" + std::to_string(render.percent) + ".bmp", render.percent, render.left, render.top});
  return all;
}

// A box's pixels in a render: its form pixels [left, right) cover the device pixels [ToDevice(left),
// ToDevice(right)), as the hosts place them.
struct RenderBox {
  int left, top, right, bottom;  // right and bottom exclusive
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  int area() const { return (right - left) * (bottom - top); }
};

RenderBox boxIn(const skin_controls::DrawnControl& control, const Render& render) {
  const pixel_rules::Scale scale{static_cast<double>(render.percent), 100};
  return {pixel_rules::ToDevice(control.left, scale) - render.left,
          pixel_rules::ToDevice(control.top, scale) - render.top,
          pixel_rules::ToDevice(control.left + control.width, scale) - render.left,
          pixel_rules::ToDevice(control.top + control.height, scale) - render.top};
}

// The cap under a box: the blue pixels joined to the box's centre pixel.
struct CapCount {
  int inside = 0;
  int outside = 0;
};

CapCount capAround(const BmpFile& bmp, const RenderBox& box) {
  CapCount count;
  const int startX = (box.left + box.right) / 2;
  const int startY = (box.top + box.bottom) / 2;
  if (!isCapBlue(bmp.at(startX, startY))) return count;
  std::vector<bool> reached(bmp.pixels.size(), false);
  const auto index = [&bmp](int x, int y) { return static_cast<std::size_t>(y * bmp.width + x); };
  std::deque<std::pair<int, int>> queue{{startX, startY}};
  reached[index(startX, startY)] = true;
  while (!queue.empty()) {
    const auto [x, y] = queue.front();
    queue.pop_front();
    (box.contains(x, y) ? count.inside : count.outside) += 1;
    const std::pair<int, int> neighbours[] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    for (const auto& [nx, ny] : neighbours) {
      if (nx < 0 || ny < 0 || nx >= bmp.width || ny >= bmp.height) continue;
      if (!reached[index(nx, ny)] && isCapBlue(bmp.at(nx, ny))) {
        reached[index(nx, ny)] = true;
        queue.emplace_back(nx, ny);
      }
    }
  }
  return count;
}

class PusherCaps : public testing::TestWithParam<Render> {};

TEST_P(PusherCaps, LieOnTheirHotSpotBoxes) {
  const Render& render = GetParam();
  const BmpFile bmp = parseBmp(readFileBytes(resourcePath(render.file)));
  ASSERT_GT(bmp.pixels.size(), 0u) << render.file << " holds no 16-bit pixels";
  for (const skin_controls::DrawnControl& control : skin_controls::kDrawnControls) {
    if (!control.pusher) continue;
    const RenderBox box = boxIn(control, render);
    const CapCount cap = capAround(bmp, box);
    const int total = cap.inside + cap.outside;
    // At most 3 % of the cap off the box, and at least 75 % of the box cap.
    EXPECT_LE(cap.outside * 100, total * 3)
        << control.name << ": " << cap.outside << " of " << total << " cap pixels lie off its box";
    EXPECT_GE(cap.inside * 100, box.area() * 75)
        << control.name << ": the cap covers " << cap.inside << " of the box's " << box.area() << " pixels";
  }
}

INSTANTIATE_TEST_SUITE_P(Renders, PusherCaps, testing::ValuesIn(renders()),
                         [](const auto& row) { return "At" + std::to_string(row.param.percent); });

}  // namespace
}  // namespace resources_test
