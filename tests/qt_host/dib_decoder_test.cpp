#include "hosts/qt/dib_decoder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <string>

namespace {

QByteArray ReadArtwork(const char* name) {
  QFile file(QStringLiteral(STOPWATCH_RESOURCES_DIR "/") + QLatin1String(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DecodeBitmapFile, WidensFiveBitChannelsSoThatWhiteIsFullWhite) {
  const QImage skin = qt_host::DecodeBitmapFile(ReadArtwork("skin.bmp"));
  ASSERT_EQ(skin.size(), QSize(504, 360));
  EXPECT_EQ(skin.pixel(0, 0), qRgb(255, 255, 255));      // a plain shift would give 248
  EXPECT_EQ(skin.pixel(503, 359), qRgb(255, 255, 255));  // the last pixel: rows are bottom-up
  const QRgb panel = skin.pixel(240, 224);               // inside the seconds display
  EXPECT_GT(qGreen(panel), qRed(panel));
  EXPECT_GT(qGreen(panel), qBlue(panel));
}

TEST(DecodeBitmapFile, RejectsMalformedFiles) {
  const QByteArray skin = ReadArtwork("skin.bmp");
  QByteArray wrongMagic = skin;
  wrongMagic[0] = 'X';
  QByteArray badOffset = skin;
  badOffset[13] = '\x7f';  // pixels said to start far past the end
  QByteArray topDown = skin;
  topDown[25] = '\xff';  // a negative height
  for (const QByteArray& file : {skin.left(40), skin.left(skin.size() / 2), wrongMagic, badOffset, topDown})
    EXPECT_TRUE(qt_host::DecodeBitmapFile(file).isNull());
}

struct IconCase {
  const char* file;
  int size;
};

class DecodeIconImage : public testing::TestWithParam<IconCase> {};

TEST_P(DecodeIconImage, MaskedCornersAreTransparentAndTheCentreOpaque) {
  const QImage image = qt_host::DecodeIconImage(ReadArtwork(GetParam().file), GetParam().size);
  ASSERT_EQ(image.size(), QSize(GetParam().size, GetParam().size));
  const int last = GetParam().size - 1;
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(image.pixel(last, 0)), 0);
  EXPECT_EQ(qAlpha(image.pixel(GetParam().size / 2, GetParam().size / 2)), 255);
}

INSTANTIATE_TEST_SUITE_P(Artwork, DecodeIconImage,
                         testing::Values(IconCase{"appicon.ico", 48}, IconCase{"appicon.ico", 16},
                                         IconCase{"startstop.ico", 32}, IconCase{"startstop.ico", 16}),
                         [](const testing::TestParamInfo<IconCase>& row) {
                           const std::string file = row.param.file;  // appicon_48
                           return file.substr(0, file.find('.')) + "_" + std::to_string(row.param.size);
                         });

TEST(DecodeIconImageErrors, MissingSizeOrTruncatedFileGivesNoImage) {
  const QByteArray cursor = ReadArtwork("close.ico");
  EXPECT_TRUE(qt_host::DecodeIconImage(cursor, 48).isNull());
  EXPECT_TRUE(qt_host::DecodeIconImage(cursor.left(100), 32).isNull());
  EXPECT_TRUE(qt_host::DecodeIconImage(QByteArray(), 32).isNull());
}

}  // namespace
