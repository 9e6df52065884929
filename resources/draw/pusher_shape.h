#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QTransform>

namespace artwork {

// A pusher is a cap on a stem that runs inwards into the case. Its local frame
// has x across the pusher and y along it, negative y pointing outwards, with
// the origin at the cap centre.
struct PusherGeometry {
  QPointF capCentre;          // in skin pixels
  double angleDegrees = 0.0;  // where the pusher points, clockwise from straight up
  double capHalfWidth = 0.0;
  double capOuterLength = 0.0;  // cap centre to the outer (free) end
  double capInnerLength = 0.0;  // cap centre to the end sitting on the stem
  double outerCornerRadius = 0.0;
  double innerCornerRadius = 0.0;
  double stemHalfWidth = 0.0;
  double stemLength = 0.0;  // from the cap centre inwards; ends under the case
};

QTransform pusherToSkin(const PusherGeometry& pusher);

// Shapes in the pusher's local frame; paint them through pusherToSkin().
QPainterPath pusherCapPath(const PusherGeometry& pusher);
QPainterPath pusherStemPath(const PusherGeometry& pusher);

}  // namespace artwork
