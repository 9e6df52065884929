// The cursors the control table names: 32 and 16 pixel images in 16 colours
// with masks, each an outlined arrow whose tip is the hot spot listed in
// cursor_hot_spots.h.

#include "app/control_table.h"
#include "ico_file.h"
#include "resources/cursor_hot_spots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace resources_test {
namespace {

enum class Colouring { Grey, BlueAndWhite };

// The colours of the program's arrows, as designed.
const struct CursorColouring {
  const char* name;
  Colouring colouring;
} kColourings[] = {
    {"close", Colouring::Grey},
    {"reset", Colouring::Grey},
    {"startstop", Colouring::BlueAndWhite},
};

struct CursorCase {
  const char* name;
  double directionX;  // where the arrow points: one of the eight ways from the centre to its hot spot
  double directionY;
};

bool hotSpotOf(const std::string& name, int& x, int& y) {
  for (const auto& entry : cursor_hot_spots::kCursorHotSpots) {
    if (entry.name == name) {
      x = entry.x;
      y = entry.y;
      return true;
    }
  }
  return false;
}

double compassStep(int along, int across) {
  return 2 * std::abs(along) > std::abs(across) ? (along > 0) - (along < 0) : 0.0;
}

// Every cursor a row of the control table names.
std::vector<CursorCase> cursors() {
  std::vector<CursorCase> cases;
  for (const forms::LabelSpec& row : app::kLabelTable) {
    if (row.cursor.isDefault()) continue;
    int x = 0;
    int y = 0;
    hotSpotOf(row.cursor.image, x, y);
    cases.push_back({row.cursor.image, compassStep(x - 16, y - 16), compassStep(y - 16, x - 16)});
  }
  return cases;
}

IcoFile cursorFile(const char* name) {
  return parseIco(readFileBytes(resourcePath(std::string(name) + ".ico")));
}

const IcoImage* imageOfSize(const IcoFile& ico, int size) {
  for (const IcoImage& image : ico.images)
    if (image.entryWidth == size) return &image;
  return nullptr;
}

// How far along the arrow's direction a pixel lies, in pixels.
double reach(const CursorCase& cursor, int x, int y) {
  const double length = std::hypot(cursor.directionX, cursor.directionY);
  return (x * cursor.directionX + y * cursor.directionY) / length;
}

TEST(CursorFiles, EachHolds32And16PixelImagesIn16Colours) {
  for (const CursorCase& cursor : cursors()) {
    SCOPED_TRACE(cursor.name);
    const IcoFile ico = cursorFile(cursor.name);
    EXPECT_EQ(ico.type, 1);
    ASSERT_EQ(ico.images.size(), 2u);
    for (const int size : {32, 16}) {
      const IcoImage* image = imageOfSize(ico, size);
      ASSERT_NE(image, nullptr) << size;
      EXPECT_EQ(image->entryHeight, size);
      EXPECT_EQ(image->entryBitCount, 4);
      EXPECT_EQ(image->entryColourCount, 16);
      EXPECT_EQ(image->headerBitCount, 4);
      EXPECT_EQ(image->headerHeight, 2 * size);
      EXPECT_EQ(image->palette.size(), 16u);
      EXPECT_EQ(image->bytesInResource, image->encodedLength);
    }
  }
}

TEST(CursorFiles, HotSpotIsTheTipOfTheArrow) {
  for (const CursorCase& cursor : cursors()) {
    SCOPED_TRACE(cursor.name);
    int hotX = 0;
    int hotY = 0;
    ASSERT_TRUE(hotSpotOf(cursor.name, hotX, hotY)) << "missing from cursor_hot_spots.h";
    const IcoFile ico = cursorFile(cursor.name);
    for (const int size : {32, 16}) {
      SCOPED_TRACE(size);
      const IcoImage* image = imageOfSize(ico, size);
      ASSERT_NE(image, nullptr);
      const int x = hotX * size / 32;
      const int y = hotY * size / 32;
      EXPECT_FALSE(image->isMasked(x, y)) << "hot spot on a transparent pixel";
      // On the far side of the centre, in the arrow's direction...
      EXPECT_GT(reach(cursor, x, y) - reach(cursor, size / 2, size / 2), size / 4.0);
      // ...and no part of the arrow sticks out beyond it.
      for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
          if (!image->isMasked(px, py)) {
            EXPECT_LE(reach(cursor, px, py), reach(cursor, x, y) + 1.0) << px << "," << py;
          }
        }
      }
    }
  }
}

// Every opaque pixel bordering a transparent one is dark, so the arrow
// stands out on light and dark backgrounds alike.
TEST(CursorFiles, ArrowsHaveADarkOutline) {
  for (const CursorCase& cursor : cursors()) {
    const IcoFile ico = cursorFile(cursor.name);
    for (const IcoImage& image : ico.images) {
      SCOPED_TRACE(std::string(cursor.name) + " " + std::to_string(image.size));
      int opaque = 0;
      for (int y = 0; y < image.size; ++y) {
        for (int x = 0; x < image.size; ++x) {
          if (image.isMasked(x, y)) continue;
          ++opaque;
          const bool onEdge = x == 0 || y == 0 || x == image.size - 1 || y == image.size - 1 ||
                              image.isMasked(x - 1, y) || image.isMasked(x + 1, y) ||
                              image.isMasked(x, y - 1) || image.isMasked(x, y + 1);
          const std::uint32_t c = image.colour(x, y);
          if (onEdge) {
            EXPECT_TRUE(redOf(c) <= 128 && greenOf(c) <= 128 && blueOf(c) <= 128)
                << "light edge pixel at " << x << "," << y;
          }
        }
      }
      EXPECT_GE(opaque * 10, image.size * image.size) << "arrow too small to see";
    }
  }
}

TEST(CursorFiles, ArrowsHaveTheirColours) {
  for (const CursorColouring& cursor : kColourings) {
    const IcoFile ico = cursorFile(cursor.name);
    for (const IcoImage& image : ico.images) {
      SCOPED_TRACE(std::string(cursor.name) + " " + std::to_string(image.size));
      int coloured = 0;  // blue, or anything but a grey
      int light = 0;     // silver or white
      for (int y = 0; y < image.size; ++y) {
        for (int x = 0; x < image.size; ++x) {
          if (image.isMasked(x, y)) continue;
          const std::uint32_t c = image.colour(x, y);
          const bool grey = redOf(c) == greenOf(c) && greenOf(c) == blueOf(c);
          coloured += cursor.colouring == Colouring::Grey ? !grey : blueOf(c) > 200 && redOf(c) < 64;
          light += grey && redOf(c) >= 192;
        }
      }
      if (cursor.colouring == Colouring::Grey)
        EXPECT_EQ(coloured, 0) << "a grey arrow";
      else
        EXPECT_GT(coloured, 0) << "blue part";
      EXPECT_GT(light, 0) << (cursor.colouring == Colouring::Grey ? "silver part" : "white part");
    }
  }
}

}  // namespace
}  // namespace resources_test
