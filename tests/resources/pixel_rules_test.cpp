// The pixel rules both hosts follow: the skins' 5-5-5 pixels widened, form pixels placed on a scaled
// display and back, and where a scaled cursor points.

#include "resources/pixel_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace resources_test {
namespace {

// Names each test instance after its row. GoogleTest accepts only letters, digits and underscores
// here, and no name twice in one suite.
const auto kRowName = [](const auto& row) { return std::string(row.param.name); };

// A 5-5-5 pixel, with red in the highest five of its fifteen bits, and the 0xRRGGBB colour it must
// become.
struct WidenCase {
  const char* name;
  std::uint32_t pixel;
  std::uint32_t widened;
};

class Widen555 : public testing::TestWithParam<WidenCase> {};

// Each channel moves up three bits and its own top three bits fill the gap: 16 is 10000, which
// becomes 10000100 or 0x84, and 30 becomes 0xF7. Only 31 reaches 0xFF, so near-white stays
// distinct from white.
TEST_P(Widen555, RepeatsEachChannelsTopBitsBelowIt) {
  EXPECT_EQ(pixel_rules::Widen555(GetParam().pixel), GetParam().widened);
}

INSTANTIATE_TEST_SUITE_P(
    Pixels, Widen555,
    testing::Values(WidenCase{"Black", 0, 0}, WidenCase{"WhiteIsTheKeysWhite", 0x7FFF, 0xFFFFFF},
                    WidenCase{"TheUnusedTopBitIsIgnored", 0xFFFF, 0xFFFFFF},
                    WidenCase{"Red", 31 << 10, 0xFF0000}, WidenCase{"Green", 31 << 5, 0x00FF00},
                    WidenCase{"Blue", 31, 0x0000FF}, WidenCase{"One", 1 << 10 | 1 << 5 | 1, 0x080808},
                    WidenCase{"MidGrey", 16 << 10 | 16 << 5 | 16, 0x848484},
                    WidenCase{"ThirtyIsNotWhite", 30 << 10 | 30 << 5 | 30, 0xF7F7F7}),
    kRowName);

// A bitmap file of 3 x 2 pixels, in the skin's format: rows of 6 bytes padded to 8, bottom-up. Each pixel's
// value names its place: 0x10 * (shown row + 1) + column.
std::vector<unsigned char> SmallFile() {
  // The file header's 14 bytes and the info header's 40 come first, then two padded rows: 70 bytes
  // in all.
  std::vector<unsigned char> file(54 + 2 * 8, 0);
  const auto put = [&file](std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<unsigned char>(value >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put(10, 54, 4);  // where the pixels start
  put(14, 40, 4);  // info header
  put(18, 3, 4);   // width
  put(22, 2, 4);   // height: positive, rows bottom-up
  put(26, 1, 2);   // planes
  put(28, 16, 2);  // bits per pixel
  // Shown row 0 is stored second, at byte 62, and shown row 1 first, at byte 54. The pixel at
  // column 2 of row 0 is therefore 0x12 at byte 66.
  for (int row = 0; row < 2; ++row)
    for (int x = 0; x < 3; ++x) put(54 + (1 - row) * 8 + 2 * x, 0x10 * (row + 1) + x, 2);
  return file;
}

// One change to the valid small file, and the row width expected afterwards.
struct FileCase {
  const char* name;
  std::size_t at;  // where to write `value`, or where to cut the file when `bytes` is 0
  std::uint32_t value;
  int bytes;
  int width;  // of the rows read: 0 for none
};

class Rgb555File : public testing::TestWithParam<FileCase> {};

TEST_P(Rgb555File, GivesRowsOnlyForTheSkinsFormat) {
  std::vector<unsigned char> file = SmallFile();
  const FileCase& row = GetParam();
  // A row either cuts the file or patches it, since the loop below does nothing when `bytes` is 0.
  // A patch must lie inside the 70 bytes, as the loop does not check.
  if (row.bytes == 0) file.resize(row.at);
  for (int i = 0; i < row.bytes; ++i) file[row.at + i] = static_cast<unsigned char>(row.value >> (8 * i));
  EXPECT_EQ(pixel_rules::Rgb555FileRows(file.data(), file.size()).width, row.width);
}

// The first row cuts at the full length and so changes nothing. LastRowCutShort leaves 67 bytes
// where the last row's three pixels need 68, so pixel data is missing and not just padding.
// TopDownRows writes 0xFFFFFFFE, which is a height of -2 when read as signed.
INSTANTIATE_TEST_SUITE_P(
    Files, Rgb555File,
    testing::Values(FileCase{"TheSkinsFormat", 54 + 2 * 8, 0, 0, 3}, FileCase{"NotABitmap", 0, 'X', 1, 0},
                    FileCase{"HeadersCutShort", 40, 0, 0, 0},
                    FileCase{"LastRowCutShort", 54 + 8 + 5, 0, 0, 0},
                    FileCase{"PixelsPastTheEnd", 10, 0x7FFFFFFF, 4, 0},
                    FileCase{"PixelsInsideTheHeaders", 10, 20, 4, 0},
                    FileCase{"TopDownRows", 22, 0xFFFFFFFE, 4, 0}, FileCase{"NoWidth", 18, 0, 4, 0},
                    FileCase{"TwentyFourBits", 28, 24, 2, 0}, FileCase{"Compressed", 30, 3, 4, 0}),
    kRowName);

// An area of one 3 x 2 picture and the pixels it must give. The same picture is stored both ways,
// so the storage order must not show in the result.
struct RowsCase {
  const char* name;
  bool topDown;  // the rows as a bitmap header with a negative height gives them
  int left;
  int top;
  int width;
  int height;
  std::vector<std::uint32_t> widened;  // the area's pixels, top row first, before their top byte
};

class WidenRows : public testing::TestWithParam<RowsCase> {};

TEST_P(WidenRows, GivesTheAreasPixelsTopRowFirstWithTheTopByte) {
  // Pixel (x, y) of the shown picture holds 0x10 * (y + 1) + x, whichever way its rows are stored.
  const RowsCase& row = GetParam();
  std::vector<unsigned char> pixels(2 * 8, 0);
  // The values stay below 0x100, so only the low byte of each 16-bit pixel is written and the high
  // one remains zero.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      pixels[(row.topDown ? y : 1 - y) * 8 + 2 * x] = static_cast<unsigned char>(0x10 * (y + 1) + x);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(row.width) * row.height);
  pixel_rules::WidenRows(pixel_rules::BitmapRows(pixels.data(), 3, row.topDown ? -2 : 2), row.left, row.top,
                         {out.data(), row.width, row.height, row.width}, 0xFF000000);
  std::vector<std::uint32_t> expected;
  // Widen555 has its own tests with literal colours, so using it here leaves this test to judge
  // the choice of pixels, their order and the top byte.
  for (const std::uint32_t pixel : row.widened) expected.push_back(0xFF000000 | pixel_rules::Widen555(pixel));
  EXPECT_EQ(out, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pixels, WidenRows,
    testing::Values(RowsCase{"BottomUp", false, 0, 0, 3, 2, {0x10, 0x11, 0x12, 0x20, 0x21, 0x22}},
                    RowsCase{"TopDown", true, 0, 0, 3, 2, {0x10, 0x11, 0x12, 0x20, 0x21, 0x22}},
                    RowsCase{"BottomRightCorner", false, 1, 1, 2, 1, {0x21, 0x22}},
                    RowsCase{"TopDownColumn", true, 2, 0, 1, 2, {0x12, 0x22}}),
    kRowName);

// The scale is given as a pair or as one number: {120, 96} is 120 / 96 = 1.25, and {1.5} is the
// ratio itself.
struct ScaleCase {
  const char* name;
  pixel_rules::Scale scale;
  int form;
  int device;  // ToDevice(form)
};

class FormToDevice : public testing::TestWithParam<ScaleCase> {};

// Halves go towards the larger number, not away from zero: at 1.5, 3 gives 4.5 and so 5, but -3
// gives -4.5 and so -4.
TEST_P(FormToDevice, RoundsTheScaledCoordinateToTheNearestHalvesUp) {
  EXPECT_EQ(pixel_rules::ToDevice(GetParam().form, GetParam().scale), GetParam().device);
}

// Form pixel f owns the device pixels from ToDevice(f) up to, but not including, ToDevice(f + 1).
// At 1.5 the spans start at 2, 3 and 5 for f = 1, 2 and 3, so pixel 1 owns one device pixel and
// pixel 2 owns two.
TEST_P(FormToDevice, GivesEachDevicePixelTheFormPixelWhoseSpanHoldsIt) {
  const pixel_rules::Scale scale = GetParam().scale;
  // Starts below zero to cover places left of the window. The ASSERTs stop at the first bad pixel
  // rather than reporting every later one.
  for (int device = -500; device < 2000; ++device) {
    const int form = pixel_rules::ToForm(device, scale);
    ASSERT_LE(pixel_rules::ToDevice(form, scale), device) << "device pixel " << device;
    ASSERT_GT(pixel_rules::ToDevice(form + 1, scale), device) << "device pixel " << device;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scales, FormToDevice,
    testing::Values(ScaleCase{"Unscaled", {96, 96}, 407, 407}, ScaleCase{"At125HalfUp", {120, 96}, 2, 3},
                    ScaleCase{"At125", {120, 96}, 408, 510}, ScaleCase{"At150HalfUp", {144, 96}, 3, 5},
                    ScaleCase{"LeftOfTheWindowHalfUp", {144, 96}, -3, -4},
                    ScaleCase{"At175", {168, 96}, 348, 609}, ScaleCase{"At200", {192, 96}, 204, 408},
                    // 120 * 98 / 96 is exactly 122.5, which a ratio of 98 / 96 taken first puts a little
                    // under the half.
                    ScaleCase{"AtAnOddDpiAHalfExactly", {98, 96}, 120, 123},
                    ScaleCase{"AtARatio", {1.5}, 5, 8}, ScaleCase{"AtAWholeRatio", {3}, 136, 408}),
    kRowName);

struct BackCase {
  const char* name;
  pixel_rules::Scale scale;
  int device;
  int form;  // ToForm(device)
};

class DeviceToForm : public testing::TestWithParam<BackCase> {};

TEST_P(DeviceToForm, IsTheFormPixelWhoseSpanHoldsTheDevicePixel) {
  EXPECT_EQ(pixel_rules::ToForm(GetParam().device, GetParam().scale), GetParam().form);
}

// Negative places must round down, not towards zero: at 200 %, device pixels -4 and -3 belong to
// form pixel -2, and -2 and -1 to form pixel -1. Truncating -1 / 2 would give 0 instead.
INSTANTIATE_TEST_SUITE_P(
    Scales, DeviceToForm,
    testing::Values(BackCase{"Unscaled", {96, 96}, 5, 5}, BackCase{"At150StartOfASpan", {144, 96}, 2, 1},
                    BackCase{"At150EndOfASpan", {144, 96}, 4, 2}, BackCase{"At200", {192, 96}, 7, 3},
                    BackCase{"LeftOfTheWindow", {96, 96}, -1, -1},
                    BackCase{"LeftOfTheWindowAt200", {192, 96}, -1, -1},
                    BackCase{"FurtherLeftAt200", {192, 96}, -3, -2}, BackCase{"AtARatio", {1.25}, 3, 2}),
    kRowName);

// The size asked for, the drawn size expected to be picked for it, and the hot spot after scaling
// from the drawn size to the asked one. For "close" at 46, the image at 48 is nearer than the one
// at 40, and 43 * 46 / 48 = 41.2 gives y = 41.
struct CursorCase {
  const char* name;
  const char* cursor;
  int size;
  int drawnSize;
  int x;
  int y;
};

class ScaledCursor : public testing::TestWithParam<CursorCase> {};

TEST_P(ScaledCursor, ShowsTheNearestDrawnImageWithItsHotSpotScaled) {
  const CursorCase& row = GetParam();
  const std::optional<pixel_rules::ScaledCursor> shown = pixel_rules::ScaledCursorOf(row.cursor, row.size);
  // Ends the test here if there is no result, because the lines below dereference it.
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->drawnSize, row.drawnSize);
  EXPECT_EQ(shown->x, row.x);
  EXPECT_EQ(shown->y, row.y);
}

// The drawn hot spots: close (4, 35) at 40 and (4, 43) at 48; reset (57, 57) at 64; startstop (47, 83) at 96.
INSTANTIATE_TEST_SUITE_P(Cursors, ScaledCursor,
                         testing::Values(CursorCase{"AtADrawnSize", "reset", 64, 64, 57, 57},
                                         CursorCase{"BetweenNearerTheLarger", "close", 46, 48, 4, 41},
                                         CursorCase{"HalfwayTakesTheSmaller", "close", 44, 40, 4, 39},
                                         // 4 * 35 / 40 is 3.5, 35 * 35 / 40 is 30.625.
                                         CursorCase{"AHalfRoundsUp", "close", 35, 40, 4, 31},
                                         CursorCase{"AboveTheLargest", "startstop", 128, 96, 63, 111}),
                         kRowName);

// An unknown name yields an empty optional, so callers have to test the result before using it.
TEST(ScaledCursor, IsNoneForACursorWithoutScaledImages) {
  EXPECT_FALSE(pixel_rules::ScaledCursorOf("arrow", 48));
}

}  // namespace
}  // namespace resources_test
