#pragma once

#include <X11/Xlib.h>

#include "harness/pixel_mask.h"

namespace desktop {

bool HasShapeExtension(Display* display);

// The window's bounding region in its own coordinates: all of it where the window is not shaped.
PixelMask BoundingShape(Display* display, Window window, Size size);

}  // namespace desktop
