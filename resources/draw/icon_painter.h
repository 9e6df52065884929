#pragma once

#include <QImage>

namespace artwork {

// The application icon, `size` pixels square: a tan disc carrying a yin-yang.
// Non-premultiplied ARGB on a transparent background.
QImage paintAppIcon(int size);

}  // namespace artwork
