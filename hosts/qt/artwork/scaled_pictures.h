#pragma once

#include <QCursor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <string_view>

namespace qt_host {

// The artwork for a display of `ratio` device pixels per form pixel. At ratio 1 these are the 100 % artwork.

// The client area of the background picture in device pixels, round(size * ratio), with `ratio` as its device
// pixel ratio so that it is drawn unscaled: the skin drawn for that scale, or the nearest one scaled to it
// pixel by pixel, so that exactly the pure-white pixels of what is shown are pure white.
QImage LoadPictureForRatio(std::string_view name, QSize clientSize, qreal ratio);
// A hot spot's cursor at the system's cursor size for the ratio, its hot spot scaled with it.
QCursor LoadCursorForRatio(std::string_view name, qreal ratio);
// A form box in device pixels: each edge at round(edge * ratio).
QRect ToDevicePixels(const QRect& box, qreal ratio);

}  // namespace qt_host
