#include "harness/window_shape.h"

#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

namespace desktop {

bool HasShapeExtension(Display* display) {
  int event_base = 0, error_base = 0;
  return XShapeQueryExtension(display, &event_base, &error_base);
}

PixelMask BoundingShape(Display* display, Window window, Size size) {
  if (!HasShapeExtension(display)) return PixelMask(size, true);
  int count = 0, ordering = 0;
  XRectangle* rectangles = XShapeGetRectangles(display, window, ShapeBounding, &count, &ordering);
  PixelMask mask(size);
  for (int i = 0; i < count; ++i)
    mask.add({rectangles[i].x, rectangles[i].y, rectangles[i].width, rectangles[i].height});
  if (rectangles) XFree(rectangles);
  return mask;
}

}  // namespace desktop
