#include "hosts/qt/artwork/artwork.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/control_table.h"
#include "hosts/qt/artwork/icon_bitmap.h"
#include "hosts/qt/artwork/skin_bitmap.h"
#include "resources/cursor_hot_spots.h"
#include "tests/desktop/row_names.h"

namespace {

QByteArray ReadArtwork(const char* name) {
  QFile file(QStringLiteral(STOPWATCH_RESOURCES_DIR "/") + QLatin1String(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Put(QByteArray& file, int at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// A 3 x 2 bitmap in the skin's format: rows of 6 bytes padded to 8, bottom-up. Top row: white, red, black;
// bottom row: blue, green, mid grey.
QByteArray SmallBitmap() {
  constexpr int kPixels = 54, kStride = 8;
  QByteArray file(kPixels + kStride * 2, '\0');
  file[0] = 'B';
  file[1] = 'M';
  Put(file, 2, static_cast<std::uint32_t>(file.size()), 4);
  Put(file, 10, kPixels, 4);
  Put(file, 14, 40, 4);  // info header
  Put(file, 18, 3, 4);   // width
  Put(file, 22, 2, 4);   // height: positive, rows bottom-up
  Put(file, 26, 1, 2);   // planes
  Put(file, 28, 16, 2);  // bits per pixel
  const auto rgb555 = [](int r, int g, int b) { return static_cast<std::uint32_t>(r << 10 | g << 5 | b); };
  const std::uint32_t bottom[] = {rgb555(0, 0, 31), rgb555(0, 31, 0), rgb555(16, 16, 16)};
  const std::uint32_t top[] = {rgb555(31, 31, 31), rgb555(31, 0, 0), rgb555(0, 0, 0)};
  for (int x = 0; x < 3; ++x) {
    Put(file, kPixels + 2 * x, bottom[x], 2);
    Put(file, kPixels + kStride + 2 * x, top[x], 2);
  }
  return file;
}

TEST(SkinBitmap, WidensFiveBitChannelsSoThatWhiteIsFullWhiteAndTurnsRowsTopDown) {
  const QImage image = qt_host::DecodeSkinBitmap(SmallBitmap());
  ASSERT_EQ(image.size(), QSize(3, 2));
  const std::vector<QRgb> expected = {qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 0, 0),
                                      qRgb(0, 0, 255),     qRgb(0, 255, 0), qRgb(132, 132, 132)};
  std::vector<QRgb> shown;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) shown.push_back(image.pixel(x, y));
  EXPECT_EQ(shown, expected);  // a plain shift would give 248 for white
}

// A bitmap in the skin's format, `width` pixels a row, bottom-up, each pixel given by `pixel(x, y)` for the
// shown (top-down) row y.
template <typename Pixel>
QByteArray Bitmap(int width, int height, Pixel pixel) {
  constexpr int kPixels = 54;
  const int stride = (width * 2 + 3) / 4 * 4;
  QByteArray file(kPixels + stride * height, '\0');
  file[0] = 'B';
  file[1] = 'M';
  Put(file, 10, kPixels, 4);
  Put(file, 14, 40, 4);
  Put(file, 18, static_cast<std::uint32_t>(width), 4);
  Put(file, 22, static_cast<std::uint32_t>(height), 4);
  Put(file, 26, 1, 2);
  Put(file, 28, 16, 2);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) Put(file, kPixels + (height - 1 - y) * stride + 2 * x, pixel(x, y), 2);
  return file;
}

TEST(SkinBitmap, GivesEveryColourAsQtsOwnFiveFiveFiveConversion) {
  // Every 16-bit value: each of the 32,768 colours with the unused top bit clear, then set.
  const auto value = [](int x, int y) { return static_cast<std::uint32_t>(y << 8 | x); };
  std::vector<quint16> topDown;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) topDown.push_back(static_cast<quint16>(value(x, y)));
  const QImage qts =
      QImage(reinterpret_cast<const uchar*>(topDown.data()), 256, 256, 512, QImage::Format_RGB555)
          .convertToFormat(QImage::Format_RGB32);
  const QImage decoded = qt_host::DecodeSkinBitmap(Bitmap(256, 256, value));
  ASSERT_EQ(decoded.size(), qts.size());
  int differing = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) differing += decoded.pixel(x, y) != qts.pixel(x, y);
  EXPECT_EQ(differing, 0);
}

struct AreaCase {
  const char* name;
  QRect area;
  QRect expected;  // what of the 5 x 4 picture comes back
};

class SkinBitmapArea : public testing::TestWithParam<AreaCase> {};

TEST_P(SkinBitmapArea, GivesThePixelsOfThatPartTopDown) {
  // Each pixel's colour names its place: red for x, green for the top-down row.
  const auto colour = [](int x, int y) { return static_cast<std::uint32_t>(x << 10 | y << 5 | 7); };
  const QImage decoded = qt_host::DecodeSkinBitmap(Bitmap(5, 4, colour), GetParam().area);
  const QRect expected = GetParam().expected;
  ASSERT_EQ(decoded.size(), expected.size());
  for (int y = 0; y < expected.height(); ++y)
    for (int x = 0; x < expected.width(); ++x) {
      const QPoint from = expected.topLeft() + QPoint(x, y);
      const auto widen = [](int channel) { return channel << 3 | channel >> 2; };
      EXPECT_EQ(decoded.pixel(x, y), qRgb(widen(from.x()), widen(from.y()), widen(7))) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(SkinBitmap, SkinBitmapArea,
                         testing::Values(AreaCase{"Whole", QRect(0, 0, 5, 4), QRect(0, 0, 5, 4)},
                                         AreaCase{"TopLeftCorner", QRect(0, 0, 3, 2), QRect(0, 0, 3, 2)},
                                         AreaCase{"BottomRow", QRect(0, 3, 5, 1), QRect(0, 3, 5, 1)},
                                         AreaCase{"OnePixelInside", QRect(2, 1, 1, 1), QRect(2, 1, 1, 1)},
                                         AreaCase{"PastTheEdges", QRect(3, 2, 10, 10), QRect(3, 2, 2, 2)}),
                         RowName());

TEST(SkinBitmap, GivesEveryRowOfALargePicturesArea) {
  // 300 x 700, as large as a scaled render. Each pixel names its place: red for x, green and blue for the
  // top-down row; the area starts off the left edge and above the last row.
  const auto place = [](int x, int y) {
    return static_cast<std::uint32_t>((x & 31) << 10 | (y & 31) << 5 | y >> 5);
  };
  const QRect area(7, 3, 290, 690);
  const QImage decoded = qt_host::DecodeSkinBitmap(Bitmap(300, 700, place), area);
  ASSERT_EQ(decoded.size(), area.size());
  const auto widen = [](std::uint32_t channel) { return static_cast<int>(channel << 3 | channel >> 2); };
  int differing = 0;
  for (int y = 0; y < area.height(); ++y)
    for (int x = 0; x < area.width(); ++x) {
      const std::uint32_t value = place(area.x() + x, area.y() + y);
      differing +=
          decoded.pixel(x, y) != qRgb(widen(value >> 10 & 31), widen(value >> 5 & 31), widen(value & 31));
    }
  EXPECT_EQ(differing, 0);
}

TEST(SkinBitmap, GivesNoImageForAnAreaOutsideThePicture) {
  EXPECT_TRUE(qt_host::DecodeSkinBitmap(SmallBitmap(), QRect(3, 0, 2, 2)).isNull());
}

TEST(SkinBitmap, TheProgramsSkinIsWhiteOutsideTheDrawing) {
  const QImage skin = qt_host::DecodeSkinBitmap(ReadArtwork("skin.bmp"));
  ASSERT_EQ(skin.size(), QSize(504, 360));
  EXPECT_EQ(skin.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(skin.pixel(503, 359), qRgb(255, 255, 255));
  const QRgb panel = skin.pixel(240, 224);  // inside the seconds display
  EXPECT_GT(qGreen(panel), qRed(panel));
  EXPECT_GT(qGreen(panel), qBlue(panel));
}

struct MalformedCase {
  const char* name;
  int at;  // where to write `value`, or where to cut the file when `bytes` is 0
  std::uint32_t value;
  int bytes;
};

class MalformedSkin : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedSkin, GivesNoImage) {
  QByteArray file = SmallBitmap();
  const MalformedCase& row = GetParam();
  if (row.bytes == 0)
    file.truncate(row.at);
  else
    Put(file, row.at, row.value, row.bytes);
  EXPECT_TRUE(qt_host::DecodeSkinBitmap(file).isNull());
}

INSTANTIATE_TEST_SUITE_P(
    SkinBitmap, MalformedSkin,
    testing::Values(MalformedCase{"NotABitmap", 0, 'X', 1}, MalformedCase{"HeadersCutShort", 40, 0, 0},
                    MalformedCase{"LastRowCutShort", 54 + 8 + 5, 0, 0},
                    MalformedCase{"PixelsPastTheEnd", 10, 0x7FFFFFFF, 4},
                    MalformedCase{"PixelsInsideTheHeaders", 10, 20, 4},
                    MalformedCase{"TopDownRows", 22, 0xFFFFFFFE, 4}, MalformedCase{"NoWidth", 18, 0, 4},
                    MalformedCase{"TwentyFourBits", 28, 24, 2}, MalformedCase{"Compressed", 30, 3, 4}),
    RowName());

TEST(Artwork, TheIconHasItsThreeSizes) {
  const QIcon icon = qt_host::LoadIcon("appicon");
  EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{48, 48}, {32, 32}, {16, 16}}));
}

TEST(Artwork, TheIconShowsTheLastImageOfEachSizeInTheFile) {
  // The file holds each size at rising colour depths: the deepest, last, is the one to show. The window
  // leaves out Explorer's 256-pixel picture.
  QImageReader reader(QStringLiteral(STOPWATCH_RESOURCES_DIR "/appicon.ico"), "ico");
  // Qt's ICO reader alone, as the program reads it: a reader that detects the format asks every image plugin
  // in turn, loading each, and a plugin once loaded stays in the process for the tests after this one.
  reader.setAutoDetectImageFormat(false);
  std::vector<QImage> lastOfSize;
  for (int i = 0; i < reader.imageCount(); ++i) {
    ASSERT_TRUE(reader.jumpToImage(i));
    const QImage image = reader.read();
    if (image.width() == 256) continue;
    const auto known = std::find_if(lastOfSize.begin(), lastOfSize.end(),
                                    [&](const QImage& kept) { return kept.size() == image.size(); });
    if (known == lastOfSize.end())
      lastOfSize.push_back(image);
    else
      *known = image;
  }
  const QIcon icon = qt_host::LoadIcon("appicon");
  for (const QImage& expected : lastOfSize)
    EXPECT_EQ(icon.pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32),
              expected.convertToFormat(QImage::Format_ARGB32))
        << expected.width();
}

// Every cursor the control table names is among the host's resources.
TEST(Artwork, CursorsKeepTheirMasksAndHotSpots) {
  for (const forms::LabelSpec& row : app::kLabelTable) {
    if (row.cursor.isDefault()) continue;
    const char* name = row.cursor.image;
    const auto spot = cursor_hot_spots::HotSpotOf(name);
    const QCursor cursor = qt_host::LoadCursor(name);
    const QImage image = cursor.pixmap().toImage();
    ASSERT_EQ(image.size(), QSize(32, 32)) << name;
    EXPECT_EQ(cursor.hotSpot(), QPoint(spot.x, spot.y)) << name;
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << name << ": the mask's corner";
    EXPECT_EQ(qAlpha(image.pixel(spot.x, spot.y)), 255) << name << ": the arrow's point";
  }
}

// Every cursor image as Qt's ICO reader gives it, pixel for pixel once premultiplied, as the cursor is made.
TEST(IconBitmap, GivesEachCursorImageAsQtsIcoReader) {
  std::vector<std::string> files;
  for (const forms::LabelSpec& row : app::kLabelTable)
    if (!row.cursor.isDefault())
      files.insert(files.end(), {row.cursor.image, std::string(row.cursor.image) + "_scaled"});
  ASSERT_FALSE(files.empty());
  for (const std::string& name : files) {
    const QByteArray file = ReadArtwork((name + ".ico").c_str());
    QImageReader reader(QStringLiteral(STOPWATCH_RESOURCES_DIR "/") + QString::fromStdString(name) + ".ico",
                        "ico");
    ASSERT_GT(reader.imageCount(), 0) << name;
    for (int i = 0; i < reader.imageCount(); ++i) {
      ASSERT_TRUE(reader.jumpToImage(i));
      const QImage expected = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
      const QImage decoded = qt_host::DecodeIconImage(file, expected.width());
      EXPECT_EQ(decoded.format(), QImage::Format_ARGB32_Premultiplied) << name << " " << expected.width();
      EXPECT_EQ(decoded, expected) << name << " " << expected.width();
    }
  }
}

TEST(IconBitmap, GivesNoImageForAWidthNotInTheFileNorForAFileCutShort) {
  const QByteArray file = ReadArtwork("close.ico");
  EXPECT_TRUE(qt_host::DecodeIconImage(file, 24).isNull());
  EXPECT_TRUE(qt_host::DecodeIconImage(file.left(file.size() - 1), 16).isNull());
  EXPECT_TRUE(qt_host::DecodeIconImage(file.left(40), 32).isNull());
}

// The image plugins mapped into this process: every one loaded so far, by any test, as none is unloaded.
QStringList MappedImagePlugins() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) ADD_FAILURE() << "cannot read /proc/self/maps";
  QStringList plugins;
  for (const QByteArray& line : maps.readAll().split('\n'))
    if (line.contains("/imageformats/")) plugins += QString::fromUtf8(line.mid(line.lastIndexOf('/') + 1));
  plugins.removeDuplicates();
  return plugins;
}

TEST(Artwork, ReadingTheIconsLoadsNoImagePluginButQtsIcoReader) {
  const QStringList before = MappedImagePlugins();
  qt_host::LoadIcon("appicon");
  qt_host::LoadCursor("startstop");
  const QStringList after = MappedImagePlugins();
  QStringList added = after;
  for (const QString& plugin : before) added.removeAll(plugin);
  added.removeAll(QStringLiteral("libqico.so"));
  EXPECT_TRUE(added.isEmpty())  // each further one maps a library of its own
      << added.join(QStringLiteral(", ")).toStdString();
  EXPECT_TRUE(after.contains(QStringLiteral("libqico.so"))) << after.join(QStringLiteral(", ")).toStdString();
}

}  // namespace
