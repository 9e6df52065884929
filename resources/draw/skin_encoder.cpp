#include "skin_encoder.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace artwork {
namespace {

// 4x4 Bayer matrix, values 0..15.
constexpr int kBayer[4][4] = {
    {0, 8, 2, 10},
    {12, 4, 14, 6},
    {3, 11, 1, 9},
    {15, 7, 13, 5},
};

// Three quarters of a 5-bit step: enough to break up bands in the dark
// gradients, small enough that a flat colour given in 8 bits as the
// bit-replicated 5-bit value always comes out as exactly that value.
constexpr double kDitherAmplitude = 0.75;

int to5Bit(int channel8, double dither) {
  const double level = channel8 * 31.0 / 255.0 + dither;
  return std::clamp(static_cast<int>(std::lround(level)), 0, kMax5Bit);
}

// Composites a premultiplied channel over white.
int overWhite(int premultipliedChannel, int alpha) {
  return premultipliedChannel + (255 - alpha);
}

}  // namespace

Rgb555Image encodeSkin(const QImage& drawing) {
  const QImage source = drawing.convertToFormat(QImage::Format_ARGB32_Premultiplied);

  Rgb555Image out;
  out.width = source.width();
  out.height = source.height();
  out.pixels.assign(static_cast<std::size_t>(out.width * out.height), kWhite555);

  for (int y = 0; y < out.height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    for (int x = 0; x < out.width; ++x) {
      const QRgb pixel = line[x];
      const int alpha = qAlpha(pixel);
      if (alpha < kMinimumDrawnAlpha) continue;

      const double dither = ((kBayer[y % 4][x % 4] + 0.5) / 16.0 - 0.5) * kDitherAmplitude;
      int red = to5Bit(overWhite(qRed(pixel), alpha), dither);
      int green = to5Bit(overWhite(qGreen(pixel), alpha), dither);
      int blue = to5Bit(overWhite(qBlue(pixel), alpha), dither);
      if (red == kMax5Bit && green == kMax5Bit && blue == kMax5Bit) {
        // Pure white would punch a hole into the window shape.
        red = green = blue = kMax5Bit - 1;
      }
      out.pixels[static_cast<std::size_t>(y * out.width + x)] = packRgb555(red, green, blue);
    }
  }
  return out;
}

}  // namespace artwork
