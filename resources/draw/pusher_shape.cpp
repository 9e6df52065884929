#include "pusher_shape.h"

#include <QRectF>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace artwork {

namespace {

QTransform turnedAboutCapCentre(const PusherGeometry& pusher, double degrees) {
  QTransform transform;
  transform.translate(pusher.capCentre.x(), pusher.capCentre.y());
  transform.rotate(degrees);
  return transform;
}

}  // namespace

QTransform stemToSkin(const PusherGeometry& pusher) {
  return turnedAboutCapCentre(pusher, pusher.angleDegrees);
}

QTransform capToSkin(const PusherGeometry& pusher) {
  return turnedAboutCapCentre(pusher, pusher.capAngleDegrees);
}

double stemEmergence(const PusherGeometry& pusher) {
  // The stem's inward direction in the cap's frame, and where it leaves the cap's rectangle.
  const double turn = qDegreesToRadians(pusher.angleDegrees - pusher.capAngleDegrees);
  const double across = std::abs(std::sin(turn));
  const double along = std::cos(turn);
  const double toEnd = along > 0   ? pusher.capInnerLength / along
                       : along < 0 ? pusher.capOuterLength / -along
                                   : std::numeric_limits<double>::infinity();
  const double toSide = across > 0 ? pusher.capHalfWidth / across : std::numeric_limits<double>::infinity();
  return std::min(toEnd, toSide);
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
  // Starts at the cap centre, under the cap, so no seam shows between cap and stem however the cap is turned.
  path.addRect(QRectF(-pusher.stemHalfWidth, 0.0, 2 * pusher.stemHalfWidth, pusher.stemLength));
  return path;
}

}  // namespace artwork
