#pragma once

#include "rgb555_image.h"

class QImage;

namespace artwork {

// The program turns exactly the pure-white pixels of the skin transparent.
// Below this coverage a pixel counts as outside the drawing and is written
// pure white; from it up the pixel is part of the drawing and never white.
constexpr int kMinimumDrawnAlpha = 32;  // of 255, i.e. 1/8 coverage

// Converts the drawing (premultiplied ARGB on a transparent background) into
// the 5-5-5 skin over white, with a mild ordered dither against banding.
Rgb555Image encodeSkin(const QImage& drawing);

}  // namespace artwork
