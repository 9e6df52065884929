#pragma once

#include <QImage>
#include <QRect>

namespace artwork {

// Paints the stopwatch face, 504 x 360, premultiplied ARGB on a transparent
// background. Needs the lettering typeface loaded.
QImage paintSkin();

// Where the face lies on a display at `percent` % scale, in that display's
// pixels: the drawing's bounds scaled and widened to whole pixels.
QRect scaledDrawingBox(int percent);

// The same drawing painted anew at `percent` %, the size of
// scaledDrawingBox(percent), its top-left pixel at that box's corner.
QImage paintScaledSkin(int percent);

}  // namespace artwork
