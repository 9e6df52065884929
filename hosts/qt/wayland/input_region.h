#pragma once

#include <QRegion>
#include <QWindow>

namespace qt_host {

// Sets the window's input region to the surface pixels that hold any pixel of `devicePixels`, and its window
// geometry to their bounds: Wayland's input region counts surface pixels, which at a buffer scale of 2 are
// 2 x 2 device pixels.
void SetWaylandInputRegion(QWindow& window, const QRegion& devicePixels);

}  // namespace qt_host
