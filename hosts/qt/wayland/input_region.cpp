#include "input_region.h"

#include <qpa/qplatformnativeinterface.h>
#include <QGuiApplication>
#include <cmath>

namespace qt_host {
namespace {

// Makes the window's xdg window geometry `bounds` (in surface pixels) through Qt's margins around a
// window's content, as a client that draws its own shadow would.
void SetWindowGeometry(QWindow& window, const QRect& bounds) {
  using SetMargins = void (*)(QWindow*, const QMargins&);
  // Qt hands the function out under a type it is not; void (*)() is the cast's neutral ground.
  const auto setMargins = reinterpret_cast<SetMargins>(reinterpret_cast<void (*)()>(
      QGuiApplication::platformNativeInterface()->nativeResourceFunctionForWindow("setmargins")));
  if (!setMargins || !window.handle()) return;
  const QRect whole(QPoint(), window.size());
  if (bounds.isEmpty()) return setMargins(&window, QMargins());
  setMargins(&window, QMargins(bounds.left(), bounds.top(), whole.right() - bounds.right(),
                               whole.bottom() - bounds.bottom()));
}

}  // namespace

void SetWaylandInputRegion(QWindow& window, const QRegion& devicePixels) {
  const double scale = window.devicePixelRatio();
  QRegion surfacePixels;
  for (const QRect& r : devicePixels) {
    const int left = static_cast<int>(std::floor(r.x() / scale));
    const int top = static_cast<int>(std::floor(r.y() / scale));
    surfacePixels += QRect(left, top, static_cast<int>(std::ceil((r.x() + r.width()) / scale)) - left,
                           static_cast<int>(std::ceil((r.y() + r.height()) / scale)) - top);
  }
  // sway 1.7 gives a floating window every point of its window geometry whatever its input region: with the
  // geometry drawn in to the shape's bounds, at least the white around the drawing reaches the window below.
  SetWindowGeometry(window, surfacePixels.boundingRect());
  window.setMask(surfacePixels);
}

}  // namespace qt_host
