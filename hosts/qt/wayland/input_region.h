#pragma once

#include <QRegion>
#include <QWindow>

namespace qt_host {

// The surface pixels that hold any pixel of `devicePixels` at `scale` device pixels to a surface pixel:
// Wayland's input region counts surface pixels, which at a buffer scale of 2 are 2 x 2 device pixels.
QRegion SurfacePixelsOf(const QRegion& devicePixels, double scale);

// Leaves the window's input region (and its window geometry, see ShmWindow) the surface pixels of
// `devicePixels`.
void SetWaylandInputRegion(QWindow& window, const QRegion& devicePixels);

}  // namespace qt_host
