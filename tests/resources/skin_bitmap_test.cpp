// The skin bitmap: its exact file format, and the pure-white pixels that
// the program turns transparent to shape the window.

#include "bmp_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "app/control_table.h"

namespace resources_test {
namespace {

struct PixelBox {
  int left;
  int top;
  int width;
  int height;

  int right() const { return left + width - 1; }
  int bottom() const { return top + height - 1; }
  bool contains(int x, int y) const { return x >= left && x <= right() && y >= top && y <= bottom(); }
};

// The box of the program's control `name`, from its control table.
consteval PixelBox BoxOf(const char* name) {
  const forms::Rect box = app::LabelNamed(name).box;
  return {box.left, box.top, box.width, box.height};
}

constexpr int kSkinWidth = 504;
constexpr int kSkinHeight = 360;
constexpr PixelBox kDrawing{148, 113, 191, 222};  // (148, 113)..(338, 334)

const BmpFile& skin() {
  static const BmpFile bmp = parseBmp(readFileBytes(resourcePath("skin.bmp")));
  return bmp;
}

std::string where(int x, int y) {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Clearly blue, unlike the dark case or the steel stems, which are grey with
// only a hint of blue.
bool isPusherBlue(const Rgb5& c) {
  return c.blue >= std::max(c.red, c.green) + 5;
}
bool isGreenDominant(const Rgb5& c) {
  return c.green > c.red && c.green > c.blue;
}

TEST(SkinBitmapFormat, HeadersDescribeA504By360BottomUpRgb555Bitmap) {
  const BmpFile& bmp = skin();
  const struct {
    const char* field;
    long long actual;
    long long expected;
  } fields[] = {
      {"file length", static_cast<long long>(bmp.fileLength), 362936},
      {"signature 'BM'", bmp.signature, 0x4D42},
      {"bfSize", bmp.fileSizeField, 362936},
      {"biSize", bmp.infoHeaderSize, 40},
      {"biWidth", bmp.width, 504},
      {"biHeight (positive: bottom-up)", bmp.height, 360},
      {"biPlanes", bmp.planes, 1},
      {"biBitCount", bmp.bitsPerPixel, 16},
      {"biCompression (BI_RGB)", bmp.compression, 0},
      {"biSizeImage", bmp.imageSize, 362880},
      {"biXPelsPerMeter", bmp.xPixelsPerMetre, 2834},
      {"biYPelsPerMeter", bmp.yPixelsPerMetre, 2834},
      {"biClrUsed", bmp.coloursUsed, 0},
  };
  for (const auto& field : fields) EXPECT_EQ(field.actual, field.expected) << field.field;
}

// A bitmap resource keeps only the info header, so the pixels must follow it directly; the file's two
// spare bytes come after the last row.
TEST(SkinBitmapFormat, PixelRowsOf1008BytesFollowTheHeadersDirectly) {
  const BmpFile& bmp = skin();
  EXPECT_EQ(bmp.pixelOffset, 14u + 40u);
  EXPECT_EQ(bmp.pixelOffset + 1008u * 360u + 2u, bmp.fileLength);
}

TEST(SkinBitmapFormat, TopBitOfEveryPixelIsClear) {
  const BmpFile& bmp = skin();
  int set = 0;
  for (const std::uint16_t pixel : bmp.pixels) set += (pixel & 0x8000) != 0;
  EXPECT_EQ(set, 0);
}

TEST(SkinBitmapShape, EveryPixelOutsideTheDrawingIsPureWhite) {
  const BmpFile& bmp = skin();
  ASSERT_EQ(bmp.pixels.size(), static_cast<std::size_t>(kSkinWidth * kSkinHeight));
  std::vector<std::string> stray;
  for (int y = 0; y < kSkinHeight; ++y)
    for (int x = 0; x < kSkinWidth; ++x)
      if (!kDrawing.contains(x, y) && !bmp.at(x, y).isWhite()) stray.push_back(where(x, y));
  EXPECT_TRUE(stray.empty()) << stray.size() << " stray pixels, first at " << stray.front();
}

// A white pixel inside the drawing that the outside cannot reach through
// other white pixels would become a hole in the window.
TEST(SkinBitmapShape, EveryWhitePixelIsConnectedToTheOutside) {
  const BmpFile& bmp = skin();
  ASSERT_EQ(bmp.pixels.size(), static_cast<std::size_t>(kSkinWidth * kSkinHeight));
  std::vector<bool> reached(bmp.pixels.size(), false);
  std::deque<std::pair<int, int>> queue{{0, 0}};
  reached[0] = true;
  while (!queue.empty()) {
    const auto [x, y] = queue.front();
    queue.pop_front();
    const std::pair<int, int> neighbours[] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    for (const auto& [nx, ny] : neighbours) {
      if (nx < 0 || ny < 0 || nx >= kSkinWidth || ny >= kSkinHeight) continue;
      const auto at = static_cast<std::size_t>(ny * kSkinWidth + nx);
      if (!reached[at] && bmp.at(nx, ny).isWhite()) {
        reached[at] = true;
        queue.emplace_back(nx, ny);
      }
    }
  }
  std::vector<std::string> holes;
  for (int y = kDrawing.top; y <= kDrawing.bottom(); ++y)
    for (int x = kDrawing.left; x <= kDrawing.right(); ++x)
      if (bmp.at(x, y).isWhite() && !reached[static_cast<std::size_t>(y * kSkinWidth + x)])
        holes.push_back(where(x, y));
  EXPECT_TRUE(holes.empty()) << holes.size() << " enclosed white pixels, first at " << holes.front();
}

// The case fills 148..338 x 130..334: drawn right out to its edges, dark inside.
TEST(SkinBitmapShape, DarkRoundCaseReachesItsFullExtent) {
  const BmpFile& bmp = skin();
  const struct {
    const char* where;
    int x;
    int y;
    bool dark;  // otherwise only "drawn" (edges are anti-aliased)
  } points[] = {
      {"left edge", 148, 239, false},    {"right edge", 338, 239, false},
      {"bottom edge", 243, 334, false},  {"top of the pendant", 228, 130, false},
      {"inside left", 150, 239, true},   {"inside right", 336, 239, true},
      {"inside bottom", 243, 332, true}, {"inside the pendant", 228, 134, true},
  };
  for (const auto& point : points) {
    const Rgb5 pixel = bmp.at(point.x, point.y);
    EXPECT_FALSE(pixel.isWhite()) << point.where << " " << where(point.x, point.y);
    if (point.dark) {
      EXPECT_TRUE(pixel.red < 12 && pixel.green < 12 && pixel.blue < 12)
          << point.where << " " << where(point.x, point.y) << " is not dark";
    }
  }
}

const struct {
  const char* counter;
  PixelBox box;
} kCounterBoxes[] = {
    {"minutes", BoxOf("lblmin")},
    {"seconds", BoxOf("lblsec")},
    {"ticks", BoxOf("lblmilsec")},
};

// The program writes the counters in dark text into these boxes, so each box
// must be one plain, light, green panel colour.
TEST(SkinBitmapPanel, CounterBoxesArePlainGreenPanel) {
  const BmpFile& bmp = skin();
  for (const auto& [counter, box] : kCounterBoxes) {
    const Rgb5 panel = bmp.at(box.left, box.top);
    EXPECT_TRUE(isGreenDominant(panel)) << counter;
    EXPECT_GE(panel.green, 20) << counter << " box is too dark for dark digits";
    int offColour = 0;
    for (int y = box.top; y <= box.bottom(); ++y)
      for (int x = box.left; x <= box.right(); ++x) offColour += !(bmp.at(x, y) == panel);
    EXPECT_EQ(offColour, 0) << counter << " box is not plain";
  }
}

// Pixels this close (in steps along rows and columns) to a box corner may fall
// off the rounded end of a pusher cap: at most a 10-pixel triangle.
constexpr int kCornerReach = 3;

bool nearACorner(const PixelBox& box, int x, int y) {
  const int fromLeft = x - box.left;
  const int fromRight = box.right() - x;
  const int fromTop = y - box.top;
  const int fromBottom = box.bottom() - y;
  return std::min(fromLeft, fromRight) + std::min(fromTop, fromBottom) <= kCornerReach;
}

// The hot spots of the control table's push buttons, each over its pusher.
struct HotSpot {
  const char* pusher;
  PixelBox box;
};
std::vector<HotSpot> hotSpots() {
  std::vector<HotSpot> spots;
  for (const forms::LabelSpec& row : app::kLabelTable)
    if (row.accessible.role == forms::AccessibleRole::PushButton)
      spots.push_back({row.name, {row.box.left, row.box.top, row.box.width, row.box.height}});
  return spots;
}

// Inside the drawing a hot spot lies on its cap, but for a few pixels at a
// corner that fall off the cap's rounded end.
TEST(SkinBitmapPushers, HotSpotsAreWhiteOnlyAtACornerOrAboveTheDrawing) {
  const BmpFile& bmp = skin();
  for (const HotSpot& spot : hotSpots()) {
    for (int y = std::max(spot.box.top, kDrawing.top); y <= spot.box.bottom(); ++y) {
      for (int x = spot.box.left; x <= spot.box.right(); ++x) {
        const bool white = bmp.at(x, y).isWhite();
        EXPECT_TRUE(!white || nearACorner(spot.box, x, y))
            << spot.pusher << " hot spot is white at " << where(x, y);
      }
    }
  }
}

TEST(SkinBitmapPushers, HotSpotsLieOnBluePusherCaps) {
  const BmpFile& bmp = skin();
  for (const HotSpot& spot : hotSpots()) {
    const int centreX = spot.box.left + spot.box.width / 2;
    const int centreY = spot.box.top + spot.box.height / 2;
    EXPECT_TRUE(isPusherBlue(bmp.at(centreX, centreY)))
        << spot.pusher << " centre " << where(centreX, centreY);

    int drawn = 0;
    int blue = 0;
    for (int y = spot.box.top; y <= spot.box.bottom(); ++y) {
      for (int x = spot.box.left; x <= spot.box.right(); ++x) {
        const Rgb5 pixel = bmp.at(x, y);
        drawn += !pixel.isWhite();
        blue += !pixel.isWhite() && isPusherBlue(pixel);
      }
    }
    // Allows for a little stem showing at an inner corner.
    EXPECT_GE(blue * 10, drawn * 9) << spot.pusher << ": " << blue << " of " << drawn << " pixels blue";
  }
}

}  // namespace
}  // namespace resources_test
