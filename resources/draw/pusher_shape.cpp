#include "pusher_shape.h"

#include <QRectF>

namespace artwork {

QTransform pusherToSkin(const PusherGeometry& pusher) {
  QTransform transform;
  transform.translate(pusher.capCentre.x(), pusher.capCentre.y());
  transform.rotate(pusher.angleDegrees);
  return transform;
}

QPainterPath pusherCapPath(const PusherGeometry& pusher) {
  const double left = -pusher.capHalfWidth;
  const double right = pusher.capHalfWidth;
  const double top = -pusher.capOuterLength;
  const double bottom = pusher.capInnerLength;
  const double outer = pusher.outerCornerRadius;
  const double inner = pusher.innerCornerRadius;

  // A rectangle whose outer corners are rounded more than the inner ones:
  // the free end looks like a domed button, the base sits flat on the stem.
  QPainterPath path;
  path.moveTo(left + outer, top);
  path.lineTo(right - outer, top);
  path.arcTo(QRectF(right - 2 * outer, top, 2 * outer, 2 * outer), 90, -90);
  path.lineTo(right, bottom - inner);
  path.arcTo(QRectF(right - 2 * inner, bottom - 2 * inner, 2 * inner, 2 * inner), 0, -90);
  path.lineTo(left + inner, bottom);
  path.arcTo(QRectF(left, bottom - 2 * inner, 2 * inner, 2 * inner), 270, -90);
  path.lineTo(left, top + outer);
  path.arcTo(QRectF(left, top, 2 * outer, 2 * outer), 180, -90);
  path.closeSubpath();
  return path;
}

QPainterPath pusherStemPath(const PusherGeometry& pusher) {
  QPainterPath path;
  // Starts inside the cap so no seam shows between cap and stem.
  const double start = pusher.capInnerLength - 1.0;
  path.addRect(QRectF(-pusher.stemHalfWidth, start, 2 * pusher.stemHalfWidth, pusher.stemLength - start));
  return path;
}

}  // namespace artwork
