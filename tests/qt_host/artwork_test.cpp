#include "hosts/qt/artwork.h"

#include <gtest/gtest.h>

#include <QFile>
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/qt/skin_bitmap.h"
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

TEST(Artwork, CursorsKeepTheirMasksAndHotSpots) {
  struct Row {
    const char* name;
    QPoint hotSpot;
  };
  for (const Row& row : {Row{"close", {3, 28}}, Row{"reset", {28, 28}}, Row{"startstop", {15, 27}}}) {
    const QCursor cursor = qt_host::LoadCursor(row.name);
    const QImage image = cursor.pixmap().toImage();
    ASSERT_EQ(image.size(), QSize(32, 32)) << row.name;
    EXPECT_EQ(cursor.hotSpot(), row.hotSpot) << row.name;
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << row.name << ": the mask's corner";
    EXPECT_EQ(qAlpha(image.pixel(row.hotSpot)), 255) << row.name << ": the arrow's point";
  }
}

TEST(Artwork, ReadingTheIconsLoadsNoImagePluginButQtsIcoReader) {
  qt_host::LoadIcon("appicon");
  qt_host::LoadCursor("startstop");
  QFile maps(QStringLiteral("/proc/self/maps"));
  ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
  QStringList plugins;
  for (const QByteArray& line : maps.readAll().split('\n'))
    if (line.contains("/imageformats/")) plugins += QString::fromUtf8(line.mid(line.lastIndexOf('/') + 1));
  plugins.removeDuplicates();
  EXPECT_EQ(plugins, QStringList{QStringLiteral("libqico.so")})  // each further one maps a library of its own
      << plugins.join(QStringLiteral(", ")).toStdString();
}

}  // namespace
