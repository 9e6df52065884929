#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>

namespace qt_host {

// The region of the image's pixels whose colour is not `key`: what stays visible and hit under a colour key.
QRegion RegionWithoutColour(const QImage& image, QRgb key);
// Whether any pixel of `image` inside `box` has the colour `key`.
bool CoversColour(const QImage& image, const QRect& box, QRgb key);

}  // namespace qt_host
