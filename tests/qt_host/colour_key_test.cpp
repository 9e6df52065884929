#include "hosts/qt/colour_key.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstring>
#include <vector>

#include "tests/desktop/row_names.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

// A white picture with a dark block and one light grey pixel, which is not the key and must stay.
QImage Picture() {
  QImage image(20, 10, QImage::Format_RGB32);
  image.fill(kWhite);
  for (int y = 2; y < 5; ++y)
    for (int x = 3; x < 9; ++x) image.setPixel(x, y, qRgb(20, 20, 20));
  image.setPixel(15, 8, qRgb(254, 255, 255));
  return image;
}

TEST(ColourKey, RegionIsExactlyThePixelsOfAnyOtherColour) {
  const QRegion region = qt_host::RegionWithoutColour(Picture(), kWhite);
  QRegion expected(3, 2, 6, 3);
  expected += QRect(15, 8, 1, 1);
  EXPECT_EQ(region, expected);
}

// A picture drawn as rows of text: '.' is the key, '#' any other colour.
struct RegionCase {
  const char* name;
  std::vector<const char*> rows;
};

class RegionWithoutKey : public testing::TestWithParam<RegionCase> {};

TEST_P(RegionWithoutKey, IsThePixelsOfOtherColours) {
  const auto& rows = GetParam().rows;
  QImage image(static_cast<int>(std::strlen(rows[0])), static_cast<int>(rows.size()), QImage::Format_RGB32);
  QRegion expected;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const bool other = rows[static_cast<std::size_t>(y)][x] == '#';
      image.setPixel(x, y, other ? qRgb(20, 20, 20) : kWhite);
      if (other) expected += QRect(x, y, 1, 1);
    }
  const QRegion region = qt_host::RegionWithoutColour(image, kWhite);
  EXPECT_TRUE(region.xored(expected).isEmpty()) << "differs in " << region.xored(expected).boundingRect().x()
                                                << "," << region.xored(expected).boundingRect().y();
}

INSTANTIATE_TEST_SUITE_P(
    ColourKey, RegionWithoutKey,
    testing::Values(RegionCase{"RunsTouchingBothEdges", {"##..#", "#...#", "#####"}},
                    RegionCase{"OnePixelHole", {"###", "#.#", "###"}},
                    RegionCase{"OnePixelLeft", {"...", ".#.", "..."}},
                    RegionCase{"AllKeyRowsBetweenAlikeRows", {".##.", "....", "....", ".##.", ".##."}},
                    RegionCase{"AlikeRowsThenAnother", {"#..#", "#..#", "#.##", "#..#"}},
                    RegionCase{"NoKeyAtAll", {"###", "###"}}, RegionCase{"AllKey", {"...", "..."}},
                    RegionCase{"OnePixelWide", {"#", ".", "#", "#"}}),
    RowName());

TEST(ColourKey, TellsWhetherABoxCoversTheKey) {
  const QImage picture = Picture();
  EXPECT_FALSE(qt_host::CoversColour(picture, QRect(3, 2, 6, 3), kWhite));
  EXPECT_TRUE(qt_host::CoversColour(picture, QRect(2, 2, 6, 3), kWhite));
  EXPECT_TRUE(qt_host::CoversColour(picture, QRect(18, 8, 10, 10), kWhite));  // partly outside the picture
}

}  // namespace

int main(int argc, char** argv) {
  // QBitmap needs the GUI application, but no display: listing the tests at build time has none.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
