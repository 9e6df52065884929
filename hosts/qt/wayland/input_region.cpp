/*
 * Converts device pixels to surface pixels and hands them to the platform window, if there is one
 * yet.
 */
#include "input_region.h"

#include <cmath>

#include "shm_window.h"

namespace qt_host {

QRegion SurfacePixelsOf(const QRegion& devicePixels, double scale) {
  QRegion surfacePixels;
  for (const QRect& r : devicePixels) {
    // Edges round outward before the width is taken: at scale 2, x 3 and width 2 give left 1,
    // right 3, width 2.
    const int left = static_cast<int>(std::floor(r.x() / scale));
    const int top = static_cast<int>(std::floor(r.y() / scale));
    surfacePixels += QRect(left, top, static_cast<int>(std::ceil((r.x() + r.width()) / scale)) - left,
                           static_cast<int>(std::ceil((r.y() + r.height()) / scale)) - top);
  }
  return surfacePixels;
}

void SetWaylandInputRegion(QWindow& window, const QRegion& devicePixels) {
  if (auto* platformWindow = static_cast<ShmWindow*>(window.handle()))
    platformWindow->setInputRegion(SurfacePixelsOf(devicePixels, window.devicePixelRatio()));
}

}  // namespace qt_host
