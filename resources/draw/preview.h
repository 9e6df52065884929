#pragma once

#include "icon_image.h"
#include "rgb555_image.h"

#include <QImage>

#include <vector>

namespace artwork {

// How the skin will look on screen: the pure-white pixels shown as a
// mid-grey "desktop", so edge fringes and holes in the shape are visible.
QImage skinPreview(const Rgb555Image& skin, int scale);

// What an icon image holds once decoded: palette colours, mask applied.
QImage decodedIconImage(const IconImage& icon);

// All images side by side on a checkerboard, scaled up for inspection.
QImage iconSheetPreview(const std::vector<QImage>& images, int scale);

}  // namespace artwork
