// The arithmetic of the program's own Wayland platform: which Qt button a pointer event code is, which
// surface pixels an input region in device pixels takes, and how a back buffer is brought up to date.

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include "hosts/qt/wayland/input_region.h"
#include "hosts/qt/wayland/pointer_buttons.h"
#include "hosts/qt/wayland/shm_buffer.h"
#include "tests/desktop/row_names.h"

namespace {

struct ButtonRow {
  const char* name;
  uint32_t code;
  Qt::MouseButton button;
};

class PointerButton : public testing::TestWithParam<ButtonRow> {};

TEST_P(PointerButton, IsQtsButtonForTheCode) {
  EXPECT_EQ(qt_host::QtButtonOf(GetParam().code), GetParam().button);
}

INSTANTIATE_TEST_SUITE_P(Codes, PointerButton,
                         testing::Values(ButtonRow{"Left", BTN_LEFT, Qt::LeftButton},
                                         ButtonRow{"Right", BTN_RIGHT, Qt::RightButton},
                                         ButtonRow{"Middle", BTN_MIDDLE, Qt::MiddleButton},
                                         ButtonRow{"Side", BTN_SIDE, Qt::BackButton},
                                         ButtonRow{"Extra", BTN_EXTRA, Qt::ForwardButton},
                                         ButtonRow{"TouchIsNone", BTN_TOUCH, Qt::NoButton}),
                         RowName());

struct RegionRow {
  const char* name;
  QRegion devicePixels;
  double scale;
  QRegion surfacePixels;
};

class InputRegion : public testing::TestWithParam<RegionRow> {};

TEST_P(InputRegion, TakesEverySurfacePixelThatHoldsADevicePixel) {
  EXPECT_EQ(qt_host::SurfacePixelsOf(GetParam().devicePixels, GetParam().scale), GetParam().surfacePixels);
}

INSTANTIATE_TEST_SUITE_P(
    Scales, InputRegion,
    testing::Values(RegionRow{"WholeAtOne", QRegion(3, 4, 5, 6), 1, QRegion(3, 4, 5, 6)},
                    RegionRow{"EvenAtTwo", QRegion(4, 6, 10, 2), 2, QRegion(2, 3, 5, 1)},
                    // One device pixel at an odd place is half a surface pixel: the whole one is taken.
                    RegionRow{"OddPixelAtTwo", QRegion(5, 7, 1, 1), 2, QRegion(2, 3, 1, 1)},
                    RegionRow{"OddSpanAtTwo", QRegion(1, 0, 4, 1), 2, QRegion(0, 0, 3, 1)},
                    RegionRow{"AtThree", QRegion(2, 2, 2, 2), 3, QRegion(0, 0, 2, 2)}),
    RowName());

QImage Filled(QRgb colour) {
  QImage image(8, 6, QImage::Format_ARGB32_Premultiplied);
  image.fill(colour);
  return image;
}

struct CopyRow {
  const char* name;
  QRegion region;
};

class BackBuffer : public testing::TestWithParam<CopyRow> {};

TEST_P(BackBuffer, TakesTheFrontsPixelsInTheRegionAndKeepsItsOwnElsewhere) {
  constexpr QRgb kFront = 0xFF102030, kBack = 0xFFA0B0C0;
  const QImage front = Filled(kFront);
  QImage back = Filled(kBack);
  qt_host::CopyPixels(front, back, GetParam().region);
  const QRegion inside = GetParam().region & back.rect();
  for (int y = 0; y < back.height(); ++y)
    for (int x = 0; x < back.width(); ++x)
      EXPECT_EQ(back.pixel(x, y), inside.contains(QPoint(x, y)) ? kFront : kBack) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Regions, BackBuffer,
                         testing::Values(CopyRow{"Nothing", QRegion()},
                                         CopyRow{"OneBox", QRegion(2, 1, 3, 2)},
                                         CopyRow{"TwoBoxes", QRegion(0, 0, 2, 2) + QRect(5, 3, 3, 3)},
                                         CopyRow{"PastTheEdge", QRegion(6, 4, 5, 5)},
                                         CopyRow{"Whole", QRegion(0, 0, 8, 6)}),
                         RowName());

}  // namespace
