// The application icon: nine bitmaps (48, 32, 16 pixels in 4, 8 and 32 bits)
// of a tan disc with a yin-yang, each with its transparency mask, and a
// 256-pixel PNG for Explorer's large views and the Start menu.

#include "ico_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace resources_test {
namespace {

const IcoFile& appIcon() {
  static const IcoFile ico = parseIco(readFileBytes(resourcePath("appicon.ico")));
  return ico;
}

// The images stored as bitmaps, with their masks.
std::vector<IcoImage> bitmapImages() {
  std::vector<IcoImage> bitmaps;
  for (const IcoImage& image : appIcon().images)
    if (!image.png) bitmaps.push_back(image);
  return bitmaps;
}

std::string describe(const IcoImage& image) {
  return std::to_string(image.entryWidth) + " px " + std::to_string(image.entryBitCount) + " bpp";
}

TEST(AppIcon, DirectoryListsNineBitmapsAndAPng) {
  const IcoFile& ico = appIcon();
  EXPECT_EQ(ico.reserved, 0);
  EXPECT_EQ(ico.type, 1) << "1 is an icon, 2 a cursor";
  EXPECT_EQ(ico.images.size(), 10u);
  EXPECT_EQ(bitmapImages().size(), 9u);
}

// Windows reads a PNG in place of the bitmap; the directory gives 256 as 0.
TEST(AppIcon, TheLargestIsA256PixelTrueColourPng) {
  std::vector<IcoImage> pngs;
  for (const IcoImage& image : appIcon().images)
    if (image.png) pngs.push_back(image);
  ASSERT_EQ(pngs.size(), 1u);
  const IcoImage& image = pngs.front();
  EXPECT_EQ(image.entryWidth, 256);
  EXPECT_EQ(image.entryHeight, 256);
  EXPECT_EQ(image.entryColourCount, 0);
  EXPECT_EQ(image.entryPlanes, 1);
  EXPECT_EQ(image.entryBitCount, 32);
  EXPECT_EQ(image.pngWidth, 256);
  EXPECT_EQ(image.pngHeight, 256);
  EXPECT_EQ(image.pngBitDepth, 8);
  EXPECT_EQ(image.pngColourType, 6) << "truecolour with alpha";
  EXPECT_TRUE(image.pngEndsWithIend) << "the entry's length is the whole PNG";
}

TEST(AppIcon, EverySizeComesInEveryColourDepth) {
  const struct {
    int size;
    int bits;
  } wanted[] = {{48, 4}, {32, 4}, {16, 4}, {48, 8}, {32, 8}, {16, 8}, {48, 32}, {32, 32}, {16, 32}};
  for (const auto& [size, bits] : wanted) {
    int found = 0;
    for (const IcoImage& image : appIcon().images)
      found += image.entryWidth == size && image.entryBitCount == bits;
    EXPECT_EQ(found, 1) << size << " px at " << bits << " bpp";
  }
}

// Directory entry and bitmap header must agree, or readers pick the wrong image
// or read past it.
TEST(AppIcon, EntriesAgreeWithTheirBitmapHeaders) {
  for (const IcoImage& image : bitmapImages()) {
    const int bits = image.entryBitCount;
    SCOPED_TRACE(describe(image));
    EXPECT_EQ(image.entryHeight, image.entryWidth);
    EXPECT_EQ(image.entryPlanes, 1);
    EXPECT_EQ(image.entryColourCount, bits == 4 ? 16 : 0);
    EXPECT_EQ(image.headerSize, 40u);
    EXPECT_EQ(image.headerWidth, image.entryWidth);
    EXPECT_EQ(image.headerHeight, 2 * image.entryWidth) << "XOR bitmap and AND mask";
    EXPECT_EQ(image.headerBitCount, bits);
    EXPECT_EQ(image.compression, 0u);
    EXPECT_EQ(image.palette.size(), bits <= 8 ? std::size_t{1} << bits : 0u);
    EXPECT_EQ(image.bytesInResource, image.encodedLength);
  }
}

TEST(AppIcon, MaskCutsOutARoundDisc) {
  for (const IcoImage& image : bitmapImages()) {
    SCOPED_TRACE(describe(image));
    ASSERT_EQ(image.masked.size(), static_cast<std::size_t>(image.size * image.size));
    const int last = image.size - 1;
    const int middle = image.size / 2;
    const struct {
      const char* where;
      int x;
      int y;
      bool masked;
    } points[] = {
        {"top-left corner", 0, 0, true},
        {"top-right corner", last, 0, true},
        {"bottom-left corner", 0, last, true},
        {"bottom-right corner", last, last, true},
        {"just inside the corner", 1, 1, true},
        {"centre", middle, middle, false},
        {"top of the disc", middle, 1, false},
        {"left of the disc", 1, middle, false},
        {"bottom of the disc", middle, last - 1, false},
        {"right of the disc", last - 1, middle, false},
    };
    for (const auto& point : points) EXPECT_EQ(image.isMasked(point.x, point.y), point.masked) << point.where;
  }
}

// Where the mask lets the screen through, the colour bitmap must not change it:
// black in the palette images, zero alpha in the true-colour ones.
TEST(AppIcon, MaskedPixelsLeaveTheScreenAlone) {
  for (const IcoImage& image : bitmapImages()) {
    SCOPED_TRACE(describe(image));
    for (int y = 0; y < image.size; ++y) {
      for (int x = 0; x < image.size; ++x) {
        const std::uint32_t colour = image.colour(x, y);
        if (image.headerBitCount == 32) {
          EXPECT_EQ(image.isMasked(x, y), alphaOf(colour) < 128) << x << "," << y;
        } else if (image.isMasked(x, y)) {
          EXPECT_EQ(colour & 0xFFFFFFu, 0u) << x << "," << y;
        }
      }
    }
  }
}

TEST(AppIcon, ShowsATanDiscWithAYinYang) {
  for (const IcoImage& image : bitmapImages()) {
    SCOPED_TRACE(describe(image));
    int tan = 0;
    int dark = 0;
    int light = 0;
    for (int y = 0; y < image.size; ++y) {
      for (int x = 0; x < image.size; ++x) {
        if (image.isMasked(x, y)) continue;
        const std::uint32_t c = image.colour(x, y);
        tan += redOf(c) > greenOf(c) && greenOf(c) > blueOf(c) && redOf(c) - blueOf(c) > 40;
        dark += redOf(c) < 64 && greenOf(c) < 64 && blueOf(c) < 64;
        light += redOf(c) > 200 && greenOf(c) > 200 && blueOf(c) > 200;
      }
    }
    const int area = image.size * image.size;
    EXPECT_GE(tan * 5, area) << "tan disc";
    EXPECT_GE(dark * 16, area) << "dark half";
    EXPECT_GE(light * 16, area) << "light half";
  }
}

}  // namespace
}  // namespace resources_test
