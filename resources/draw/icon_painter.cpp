#include "icon_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace artwork {

void drawAppIcon(QPainter& painter, int size) {
  painter.setRenderHint(QPainter::Antialiasing);

  const double half = size / 2.0;
  const QPointF centre(half, half);
  // Small sizes get relatively thicker lines so they survive at all.
  const double line = std::max(1.0, size / 24.0);

  const double discRadius = half - 0.25;
  QRadialGradient tan(centre, discRadius, centre - QPointF(size * 0.18, size * 0.2));
  tan.setColorAt(0.0, QColor(0xee, 0xd9, 0xb2));
  tan.setColorAt(0.7, QColor(0xd2, 0xb0, 0x80));
  tan.setColorAt(1.0, QColor(0xb0, 0x88, 0x56));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x6e, 0x4e, 0x2a));
  painter.drawEllipse(centre, discRadius, discRadius);
  painter.setBrush(tan);
  const double faceRadius = discRadius - line;
  painter.drawEllipse(centre, faceRadius, faceRadius);

  // The yin-yang: a dark disc with the light half laid over it, the light
  // half being the right semicircle plus the upper small disc minus the
  // lower one.
  // Leaves a broad band of tan around the symbol; at 16 pixels the symbol
  // takes a little more room so its curve still reads.
  const double radius = size * (size <= 16 ? 0.31 : 0.27);
  const double small = radius / 2.0;
  const QPointF upper = centre - QPointF(0, small);
  const QPointF lower = centre + QPointF(0, small);

  painter.setBrush(QColor(0x1a, 0x14, 0x10));
  painter.drawEllipse(centre, radius + line * 0.5, radius + line * 0.5);

  QPainterPath rightHalf;
  rightHalf.moveTo(centre.x(), centre.y() - radius);
  rightHalf.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 90, -180);
  rightHalf.closeSubpath();
  QPainterPath upperDisc;
  upperDisc.addEllipse(upper, small, small);
  QPainterPath lowerDisc;
  lowerDisc.addEllipse(lower, small, small);
  const QPainterPath light = rightHalf.united(upperDisc).subtracted(lowerDisc);
  painter.setBrush(QColor(0xfa, 0xf6, 0xee));
  painter.drawPath(light);

  const double dot = std::max(radius / 6.0, 0.9);
  painter.setBrush(QColor(0x1a, 0x14, 0x10));
  painter.drawEllipse(upper, dot, dot);
  painter.setBrush(QColor(0xfa, 0xf6, 0xee));
  painter.drawEllipse(lower, dot, dot);
}

QImage paintAppIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  drawAppIcon(painter, size);
  painter.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace artwork
