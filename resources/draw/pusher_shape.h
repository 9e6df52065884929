#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QTransform>

namespace artwork {

// A pusher is a cap on a stem that runs inwards into the case. The stem's local
// frame has x across the stem and y along it, negative y pointing outwards,
// with the origin at the cap centre; the cap's frame is the same, turned by the
// cap's own angle, so that a cap can sit square on its hot-spot box while its
// stem points at the case centre.
struct PusherGeometry {
  QPointF capCentre;             // in skin pixels
  double angleDegrees = 0.0;     // where the stem points, clockwise from straight up
  double capAngleDegrees = 0.0;  // where the cap's free end faces, clockwise from straight up
  double capHalfWidth = 0.0;
  double capOuterLength = 0.0;  // cap centre to the outer (free) end
  double capInnerLength = 0.0;  // cap centre to the end facing the stem
  double outerCornerRadius = 0.0;
  double innerCornerRadius = 0.0;
  double stemHalfWidth = 0.0;
  double stemLength = 0.0;  // from the cap centre inwards; ends under the case
};

QTransform stemToSkin(const PusherGeometry& pusher);
QTransform capToSkin(const PusherGeometry& pusher);

// Shapes in the cap's frame; paint it through capToSkin().
QPainterPath pusherCapPath(const PusherGeometry& pusher);
// Shapes in the stem's frame; paint them through stemToSkin().
QPainterPath pusherStemPath(const PusherGeometry& pusher);

// How far along the stem from the cap centre the stem comes out of the cap's
// straight sides.
double stemEmergence(const PusherGeometry& pusher);

}  // namespace artwork
