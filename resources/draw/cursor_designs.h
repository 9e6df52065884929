#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QString>

#include <vector>

namespace artwork {

// A cursor the program shows over one of the pushers.
struct CursorDesign {
  QString name;               // also the file name: <name>.ico
  QPointF tipDirection;       // where the arrow points, in image coordinates
  QImage (*paint)(int size);  // non-premultiplied ARGB, size x size
};

// Drawn on a 32 x 32 grid and scaled for smaller sizes.
constexpr int kCursorDesignSize = 32;

const std::vector<CursorDesign>& cursorDesigns();

// The pixel the arrow points with: the opaque pixel (alpha >= opaqueAlpha)
// furthest along the tip direction, nearest the arrow's axis on a tie.
QPoint arrowHotSpot(const QImage& image, const QPointF& tipDirection, int opaqueAlpha);

}  // namespace artwork
