#include "resources/skin_scaling.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/desktop/row_names.h"

namespace {

struct NearestCase {
  const char* name;
  int percent;
  int render;
};

class NearestRender : public testing::TestWithParam<NearestCase> {};

TEST_P(NearestRender, IsTheNearestAndOfTwoAsNearTheLarger) {
  EXPECT_EQ(skin_scaling::NearestRender(GetParam().percent).percent, GetParam().render);
}

INSTANTIATE_TEST_SUITE_P(Scales, NearestRender,
                         testing::Values(NearestCase{"DrawnFor", 175, 175}, NearestCase{"Below", 110, 125},
                                         NearestCase{"NearerTheSmaller", 137, 125},
                                         NearestCase{"NearerTheLarger", 163, 175},
                                         NearestCase{"HalfwayTakesTheLarger", 225, 250},
                                         NearestCase{"Above", 400, 300}),
                         RowName());

// A render of 4 x 2 pixels drawn for 200 %, lying from (2, 0) of the scaled client area: shown at 100 %, it
// covers the client's columns 1 and 2 of row 0.
constexpr scaled_artwork::SkinRender kRender{200, 2, 0, 4, 2};
const std::vector<std::uint32_t> kDrawn{0x10, 0x11, 0x12, 0x13,  //
                                        0x20, 0x21, 0x22, 0x23};
constexpr std::uint32_t kWhite = 0xFFFFFF;

std::vector<std::uint32_t> Shown(int percent, int width, int height) {
  std::vector<std::uint32_t> shown(static_cast<std::size_t>(width) * height, kWhite);
  skin_scaling::ScaleRender({kDrawn.data(), 4, 2, 4}, kRender, percent, {shown.data(), width, height, width});
  return shown;
}

TEST(ScaleRender, EachShownPixelTakesTheRendersPixelUnderItsCentre) {
  // Shown pixel (x, y) of 100 % is centred on (2x + 1, 2y + 1) of 200 %: the render's (2x - 1, 2y + 1).
  EXPECT_EQ(Shown(100, 4, 2), (std::vector<std::uint32_t>{kWhite, 0x21, 0x23, kWhite,  //
                                                          kWhite, kWhite, kWhite, kWhite}));
}

TEST(ScaleRender, AtTheRendersOwnScaleCopiesItWhereItLies) {
  EXPECT_EQ(Shown(200, 7, 3),
            (std::vector<std::uint32_t>{kWhite, kWhite, 0x10,   0x11,   0x12,   0x13,   kWhite,  //
                                        kWhite, kWhite, 0x20,   0x21,   0x22,   0x23,   kWhite,  //
                                        kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite}));
}

TEST(ScaleRender, KeepsToTheRowsStride) {
  // Two pixels shown in rows three apart: the third of each row is not the picture's.
  constexpr scaled_artwork::SkinRender kAtOrigin{200, 0, 0, 4, 2};
  std::vector<std::uint32_t> shown(6, 0);
  skin_scaling::ScaleRender({kDrawn.data(), 4, 2, 4}, kAtOrigin, 200, {shown.data(), 2, 2, 3});
  EXPECT_EQ(shown, (std::vector<std::uint32_t>{0x10, 0x11, 0, 0x20, 0x21, 0}));
}

}  // namespace
