#pragma once

#include "icon_image.h"

#include <vector>

class QImage;

namespace artwork {

// Pixels with less alpha than this are masked out of every icon image.
constexpr int kIconOpaqueAlpha = 128;

// A square 4 or 8 bits per pixel image: each opaque pixel takes its nearest
// palette colour, each transparent one index 0 (black) under a set mask bit,
// so the screen behind is left unchanged.
IconImage toPalettedIcon(const QImage& image, const std::vector<QRgb>& palette, int bitsPerPixel);

// A square 32 bits per pixel image with its alpha; the mask still marks the
// mostly transparent pixels for readers that ignore alpha.
IconImage toTrueColourIcon(const QImage& image);

// The true-colour image stored PNG-compressed, as Windows takes its 256-pixel icons.
IconImage toPngIcon(const QImage& image);

}  // namespace artwork
