#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>

namespace artwork {

// A cursor the program shows over a pusher, named by the control table's row of the pusher's hot spot.
struct CursorDesign {
  QPointF tipDirection;       // where the arrow points, in image coordinates
  QImage (*paint)(int size);  // non-premultiplied ARGB, size x size
};

// Drawn on a 32 x 32 grid and scaled for smaller sizes.
constexpr int kCursorDesignSize = 32;

QImage paintGreyArrowDownLeft(int size);
QImage paintGreyArrowDownRight(int size);
QImage paintBlueArrowDown(int size);

// The arrows, lit from the upper left.
constexpr CursorDesign kGreyArrowDownLeft{QPointF(-1, 1), &paintGreyArrowDownLeft};
constexpr CursorDesign kGreyArrowDownRight{QPointF(1, 1), &paintGreyArrowDownRight};
constexpr CursorDesign kBlueArrowDown{QPointF(0, 1), &paintBlueArrowDown};

// The pixel the arrow points with: the opaque pixel (alpha >= opaqueAlpha)
// furthest along the tip direction, nearest the arrow's axis on a tie.
QPoint arrowHotSpot(const QImage& image, const QPointF& tipDirection, int opaqueAlpha);

}  // namespace artwork
