#pragma once

#include <QImage>

class QPainter;

namespace artwork {

// Draws the application icon into a `size` square at the painter's origin, on any paint device: a picture
// for the pixel sizes, a vector file for the scalable one.
void drawAppIcon(QPainter& painter, int size);

// The application icon, `size` pixels square: a tan disc carrying a yin-yang.
// Non-premultiplied ARGB on a transparent background.
QImage paintAppIcon(int size);

}  // namespace artwork
