#pragma once

#include <QImage>

namespace artwork {

// Paints the stopwatch face, 504 x 360, premultiplied ARGB on a transparent
// background. Needs the lettering typeface loaded.
QImage paintSkin();

}  // namespace artwork
