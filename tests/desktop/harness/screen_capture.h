#pragma once

#include <X11/Xlib.h>

#include "harness/geometry.h"
#include "harness/image.h"

namespace desktop {

// What the screen shows over `area` (screen coordinates, inside the screen): every window as it is
// stacked and shaped, the way a person sees it.
Image CaptureScreen(Display* display, Rect area);

}  // namespace desktop
