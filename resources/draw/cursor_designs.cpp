#include "cursor_designs.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace artwork {
namespace {

const QColor kOutline(0, 0, 0);
const QColor kSilver(192, 192, 192);
const QColor kGrey(128, 128, 128);
const QColor kWhite(255, 255, 255);
const QColor kBlue(0, 0, 255);

// Arrow proportions for each image size, in that image's pixels. The small
// size gets a relatively bigger head, or it would read as a stub.
struct DiagonalArrow {
  QPointF tip;       // bottom-left
  double headLeg;    // the head's vertical and horizontal edges
  double shaftHalf;  // half the shaft's width, across it
  QPointF shaftEnd;  // middle of the shaft's far end
};

struct DownArrow {
  double axis;
  double shaftTop;
  double shaftHalf;
  double headTop;
  double headHalf;
  double tipY;
};

// Above the design size, for scaled displays, the 32-pixel arrow grows in proportion.
double growth(int size) {
  return std::max(1.0, static_cast<double>(size) / kCursorDesignSize);
}

DiagonalArrow diagonalArrowFor(int size) {
  const double k = growth(size);
  if (size >= kCursorDesignSize) return {QPointF(4.0, 28.0) * k, 13.0 * k, 3.0 * k, QPointF(26.0, 6.0) * k};
  return {QPointF(2.0, 14.0), 8.0, 1.6, QPointF(13.0, 3.0)};
}

DownArrow downArrowFor(int size) {
  const double k = growth(size);
  if (size >= kCursorDesignSize) return {16.0 * k, 3.0 * k, 3.0 * k, 17.0 * k, 10.0 * k, 27.0 * k};
  return {8.0, 1.5, 1.5, 7.5, 5.5, 13.0};
}

QPainterPath closedPath(const QPolygonF& outline) {
  QPainterPath path;
  path.addPolygon(outline);
  path.closeSubpath();
  return path;
}

// Points straight down: straight and 45-degree edges stay crisp on the grid.
QPainterPath downArrowPath(int size) {
  const DownArrow a = downArrowFor(size);
  QPolygonF outline;
  outline << QPointF(a.axis - a.shaftHalf, a.shaftTop) << QPointF(a.axis + a.shaftHalf, a.shaftTop)
          << QPointF(a.axis + a.shaftHalf, a.headTop) << QPointF(a.axis + a.headHalf, a.headTop)
          << QPointF(a.axis, a.tipY) << QPointF(a.axis - a.headHalf, a.headTop)
          << QPointF(a.axis - a.shaftHalf, a.headTop);
  return closedPath(outline);
}

// Points down and to the left: the head's two edges are the vertical and the
// horizontal through the tip, and the shaft leaves the head at 45 degrees.
QPainterPath downLeftArrowPath(int size) {
  const DiagonalArrow a = diagonalArrowFor(size);
  // Across the shaft is the (1, 1) diagonal; this is its per-axis step.
  const double across = a.shaftHalf / std::sqrt(2.0);
  const QPointF headMiddle = a.tip + QPointF(a.headLeg / 2.0, -a.headLeg / 2.0);
  const QPointF step(across, across);
  QPolygonF outline;
  outline << a.tip << a.tip - QPointF(0, a.headLeg) << headMiddle - step << a.shaftEnd - step
          << a.shaftEnd + step << headMiddle + step << a.tip + QPointF(a.headLeg, 0);
  return closedPath(outline);
}

QPainterPath mirrored(const QPainterPath& path, int size) {
  QTransform flip;
  flip.translate(size, 0);
  flip.scale(-1, 1);
  return flip.map(path);
}

// Keeps the pixels the fill covers at least half, then rings them with an
// outline one pixel wide per 32 pixels of size (diagonal neighbours
// included), as a crisp cursor needs.
void outlineCoverage(QImage& image) {
  const int ring = std::max(1, static_cast<int>(std::lround(growth(image.width()))));
  const QImage fill = image.copy();
  auto filled = [&fill](int x, int y) { return fill.valid(x, y) && qAlpha(fill.pixel(x, y)) >= 128; };
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (filled(x, y)) {
        image.setPixel(x, y, fill.pixel(x, y) | 0xFF000000u);
        continue;
      }
      bool touchesFill = false;
      for (int dy = -ring; dy <= ring; ++dy)
        for (int dx = -ring; dx <= ring; ++dx) touchesFill = touchesFill || filled(x + dx, y + dy);
      image.setPixel(x, y, touchesFill ? kOutline.rgba() : qRgba(0, 0, 0, 0));
    }
  }
}

// Lit from the upper left: one colour each side of the arrow's axis.
QLinearGradient sideLighting(int size, QPointF from, QPointF to, const QColor& lit, const QColor& shaded) {
  const double scale = static_cast<double>(size) / kCursorDesignSize;
  QLinearGradient gradient(from * scale, to * scale);
  gradient.setColorAt(0.0, lit);
  gradient.setColorAt(0.5, lit);
  gradient.setColorAt(0.5001, shaded);
  gradient.setColorAt(1.0, shaded);
  return gradient;
}

QImage paintArrow(int size, const QPainterPath& arrow, const QBrush& fill) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawPath(arrow);
  painter.end();

  image = image.convertToFormat(QImage::Format_ARGB32);
  outlineCoverage(image);
  return image;
}

}  // namespace

QImage paintGreyArrowDownLeft(int size) {
  return paintArrow(size, downLeftArrowPath(size),
                    sideLighting(size, QPointF(10, 10), QPointF(22, 22), kSilver, kGrey));
}

QImage paintGreyArrowDownRight(int size) {
  return paintArrow(size, mirrored(downLeftArrowPath(size), size),
                    sideLighting(size, QPointF(22, 10), QPointF(10, 22), kSilver, kGrey));
}

QImage paintBlueArrowDown(int size) {
  return paintArrow(size, downArrowPath(size),
                    sideLighting(size, QPointF(10, 0), QPointF(22, 0), kWhite, kBlue));
}

QPoint arrowHotSpot(const QImage& image, const QPointF& tipDirection, int opaqueAlpha) {
  // The arrows' axes all pass through the image centre.
  const QPointF centre(image.width() / 2.0, image.height() / 2.0);
  QPoint best;
  double bestReach = -std::numeric_limits<double>::infinity();
  double bestOffAxis = std::numeric_limits<double>::infinity();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) < opaqueAlpha) continue;
      const QPointF offset = QPointF(x + 0.5, y + 0.5) - centre;
      const double reach = QPointF::dotProduct(offset, tipDirection);
      const double offAxis = std::abs(offset.x() * tipDirection.y() - offset.y() * tipDirection.x());
      const bool further = reach > bestReach + 1e-9;
      const bool asFarButCloserToAxis = std::abs(reach - bestReach) <= 1e-9 && offAxis < bestOffAxis;
      if (further || asFarButCloserToAxis) {
        best = QPoint(x, y);
        bestReach = reach;
        bestOffAxis = offAxis;
      }
    }
  }
  return best;
}

}  // namespace artwork
