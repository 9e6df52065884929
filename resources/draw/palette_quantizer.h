#pragma once

#include <QRgb>

#include <vector>

class QImage;

namespace artwork {

// The sixteen colours of the standard VGA / Windows system palette, in their
// usual order (black first, white last).
std::vector<QRgb> classicPalette16();

// A palette of exactly `entries` colours for the opaque pixels (alpha of at
// least `opaqueAlpha`) of a non-premultiplied ARGB image, by median cut.
// Entry 0 is black, which transparent pixels use; unused entries stay black.
std::vector<QRgb> medianCutPalette(const QImage& image, int entries, int opaqueAlpha);

// Index of the nearest colour (squared RGB distance; the lower index on a tie).
int nearestPaletteIndex(const std::vector<QRgb>& palette, QRgb colour);

}  // namespace artwork
