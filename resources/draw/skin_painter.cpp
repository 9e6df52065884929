#include "skin_painter.h"

#include "lettering.h"
#include "pusher_shape.h"
#include "skin_layout.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <cmath>
#include <iterator>

namespace artwork {
namespace {

using namespace skin;

constexpr double kPi = 3.14159265358979323846;

// LCD green given as bit-replicated 5-bit values (21, 25, 18), so the flat
// panel survives the 16-bit conversion unchanged and undithered.
const QColor kPanelGreen(173, 206, 148);
const QColor kPanelInk(58, 82, 48);
const QColor kAccentRed(0xd8, 0x3a, 0x2c);

// A point on a circle around the case centre; clock angle in degrees,
// clockwise from 12 o'clock.
QPointF onCaseCircle(double radius, double clockDegrees) {
  const double radians = clockDegrees * kPi / 180.0;
  return kCaseCentre + QPointF(radius * std::sin(radians), -radius * std::cos(radians));
}

QPainterPath disc(double radius) {
  QPainterPath path;
  path.addEllipse(kCaseCentre, radius, radius);
  return path;
}

QPainterPath ring(double outerRadius, double innerRadius) {
  return disc(outerRadius).subtracted(disc(innerRadius));
}

QRadialGradient caseGradient() {
  QRadialGradient gradient(kCaseCentre, 118.0, kCaseCentre + QPointF(-40, -52));
  gradient.setColorAt(0.0, QColor(0x56, 0x5b, 0x64));
  gradient.setColorAt(0.5, QColor(0x2b, 0x2e, 0x34));
  gradient.setColorAt(1.0, QColor(0x11, 0x13, 0x16));
  return gradient;
}

void paintStem(QPainter& painter, const PusherGeometry& pusher) {
  painter.save();
  painter.setTransform(stemToSkin(pusher), true);
  const double half = pusher.stemHalfWidth;
  QLinearGradient steel(-half, 0, half, 0);
  steel.setColorAt(0.0, QColor(0x34, 0x38, 0x3e));
  steel.setColorAt(0.35, QColor(0xc4, 0xc9, 0xcf));
  steel.setColorAt(0.6, QColor(0x86, 0x8c, 0x94));
  steel.setColorAt(1.0, QColor(0x2a, 0x2d, 0x33));
  painter.setPen(Qt::NoPen);
  painter.setBrush(steel);
  painter.drawPath(pusherStemPath(pusher));

  // A darker collar where the stem enters the cap.
  QLinearGradient collar(-half - 1.0, 0, half + 1.0, 0);
  collar.setColorAt(0.0, QColor(0x22, 0x25, 0x2a));
  collar.setColorAt(0.35, QColor(0x8a, 0x90, 0x98));
  collar.setColorAt(1.0, QColor(0x1c, 0x1e, 0x22));
  painter.setBrush(collar);
  painter.drawRect(QRectF(-half - 1.0, stemEmergence(pusher) - 0.5, 2 * half + 2.0, 2.5));
  painter.restore();
}

void paintCap(QPainter& painter, const PusherGeometry& pusher, bool knurled) {
  painter.save();
  painter.setTransform(capToSkin(pusher), true);
  const QPainterPath cap = pusherCapPath(pusher);
  const double half = pusher.capHalfWidth;

  // Lit from the upper left like the rest of the face: a cylinder shading
  // across the cap.
  QLinearGradient body(-half, 0, half, 0);
  body.setColorAt(0.0, QColor(0x12, 0x32, 0x78));
  body.setColorAt(0.28, QColor(0x4f, 0x8a, 0xec));
  body.setColorAt(0.4, QColor(0x86, 0xb4, 0xff));
  body.setColorAt(0.62, QColor(0x2c, 0x64, 0xcc));
  body.setColorAt(1.0, QColor(0x10, 0x2c, 0x6c));
  painter.setPen(Qt::NoPen);
  painter.setBrush(body);
  painter.drawPath(cap);

  painter.setClipPath(cap, Qt::IntersectClip);
  if (knurled) {
    painter.setPen(QPen(QColor(8, 24, 64, 110), 0.8));
    for (double x = -half + 2.5; x < half - 1.0; x += 2.5)
      painter.drawLine(QPointF(x, -pusher.capOuterLength + 1.5), QPointF(x, pusher.capInnerLength - 1.0));
  }
  // Light catching the domed free end, shadow where it meets the stem.
  const double top = -pusher.capOuterLength;
  QLinearGradient endLight(0, top, 0, top + 4.0);
  endLight.setColorAt(0.0, QColor(255, 255, 255, 120));
  endLight.setColorAt(1.0, QColor(255, 255, 255, 0));
  painter.fillRect(QRectF(-half, top, 2 * half, 4.0), endLight);
  const double bottom = pusher.capInnerLength;
  QLinearGradient baseShade(0, bottom - 3.0, 0, bottom);
  baseShade.setColorAt(0.0, QColor(0, 10, 40, 0));
  baseShade.setColorAt(1.0, QColor(0, 10, 40, 110));
  painter.fillRect(QRectF(-half, bottom - 3.0, 2 * half, 3.0), baseShade);
  painter.restore();
}

// The neck of the case that carries the start/stop pusher, rows 130 down.
void paintPendant(QPainter& painter) {
  const double centre = PusherOf("cmdstart").geometry.capCentre.x();
  const double halfTop = 9.5;
  const double halfFoot = 17.0;
  const double top = 130.0;
  const double foot = 153.0;

  QPainterPath path;
  path.moveTo(centre - halfFoot, foot);
  path.cubicTo(centre - halfTop - 2.5, foot - 6.0, centre - halfTop, foot - 12.0, centre - halfTop,
               top + 3.0);
  path.quadTo(centre - halfTop, top, centre - halfTop + 3.0, top);
  path.lineTo(centre + halfTop - 3.0, top);
  path.quadTo(centre + halfTop, top, centre + halfTop, top + 3.0);
  path.cubicTo(centre + halfTop, foot - 12.0, centre + halfTop + 2.5, foot - 6.0, centre + halfFoot, foot);
  path.closeSubpath();

  QLinearGradient metal(centre - halfTop, 0, centre + halfTop, 0);
  metal.setColorAt(0.0, QColor(0x26, 0x29, 0x2e));
  metal.setColorAt(0.3, QColor(0x6a, 0x70, 0x79));
  metal.setColorAt(1.0, QColor(0x18, 0x1a, 0x1e));
  painter.setPen(Qt::NoPen);
  painter.setBrush(metal);
  painter.drawPath(path);
}

void paintCase(QPainter& painter) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(caseGradient());
  painter.drawPath(disc(kCaseRadius));

  // A dark lip at the very edge keeps the outline crisp against any desktop.
  painter.setBrush(QColor(0, 0, 0, 110));
  painter.drawPath(ring(kCaseRadius, kCaseRadius - 1.0));
}

void paintBezel(QPainter& painter) {
  QConicalGradient steel(kCaseCentre, 0.0);
  steel.setColorAt(0.0, QColor(0x5c, 0x62, 0x6a));
  steel.setColorAt(0.125, QColor(0x8e, 0x94, 0x9c));
  steel.setColorAt(0.375, QColor(0xb4, 0xba, 0xc1));
  steel.setColorAt(0.5, QColor(0x6c, 0x72, 0x7a));
  steel.setColorAt(0.625, QColor(0x3a, 0x3e, 0x44));
  steel.setColorAt(0.875, QColor(0x2a, 0x2d, 0x32));
  steel.setColorAt(1.0, QColor(0x5c, 0x62, 0x6a));
  painter.setPen(Qt::NoPen);
  painter.setBrush(steel);
  painter.drawPath(ring(kBezelOuterRadius, kFaceRadius));

  painter.setBrush(QColor(0, 0, 0, 150));
  painter.drawPath(ring(kBezelOuterRadius, kBezelOuterRadius - 0.8));
  painter.drawPath(ring(kFaceRadius + 1.0, kFaceRadius));
}

void paintFace(QPainter& painter) {
  QRadialGradient dial(kCaseCentre, kFaceRadius, kCaseCentre + QPointF(-10, -30));
  dial.setColorAt(0.0, QColor(0x2c, 0x30, 0x37));
  dial.setColorAt(1.0, QColor(0x0e, 0x10, 0x13));
  painter.setPen(Qt::NoPen);
  painter.setBrush(dial);
  painter.drawPath(disc(kFaceRadius));

  // Seconds track: 60 marks, every fifth one longer and brighter, and a red
  // index at the top instead of the first.
  const double outer = kFaceRadius - 1.6;
  QPolygonF index;
  index << onCaseCircle(outer + 0.4, -2.4) << onCaseCircle(outer + 0.4, 2.4)
        << onCaseCircle(outer - 5.0, 0.0);
  painter.setBrush(kAccentRed);
  painter.drawPolygon(index);
  for (int mark = 1; mark < 60; ++mark) {
    const bool major = mark % 5 == 0;
    const double inner = major ? outer - 4.2 : outer - 2.2;
    painter.setPen(QPen(major ? QColor(0xe2, 0xe5, 0xe9) : QColor(0x86, 0x8d, 0x96), major ? 1.5 : 0.8,
                        Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(onCaseCircle(inner, mark * 6.0), onCaseCircle(outer, mark * 6.0));
  }
}

void paintLettering(QPainter& painter) {
  const double centre = kPanel.center().x();
  drawCentredText(painter, QPointF(centre, 192.0), QStringLiteral("SPLIT SECOND"),
                  {7.0, 1.6, 100, QColor(0xe4, 0xe7, 0xeb)});
  drawCentredText(painter, QPointF(centre, 256.0), QStringLiteral("SHOCK RESISTANT"),
                  {4.5, 1.0, 100, QColor(0x9c, 0xa3, 0xac)});

  // An emblem low on the dial: "60" in a fine ring, for sixty seconds.
  const QPointF emblem(centre, 287.0);
  painter.setPen(QPen(QColor(0xb8, 0xbe, 0xc6), 0.9));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(emblem, 10.5, 10.5);
  drawCentredText(painter, emblem + QPointF(0.0, 3.5), QStringLiteral("60"),
                  {7.0, 0.4, 100, QColor(0xe4, 0xe7, 0xeb)});
}

void paintPanel(QPainter& painter) {
  // Recess the display sits in: shadowed at the top, a lit lip below.
  QLinearGradient recess(0, kPanel.top() - 2.0, 0, kPanel.bottom() + 2.0);
  recess.setColorAt(0.0, QColor(0x04, 0x05, 0x06));
  recess.setColorAt(0.8, QColor(0x1c, 0x1f, 0x23));
  recess.setColorAt(1.0, QColor(0x5e, 0x63, 0x6b));
  painter.setPen(Qt::NoPen);
  painter.setBrush(recess);
  painter.drawRoundedRect(kPanel.adjusted(-2.0, -2.0, 2.0, 2.0), kPanelCornerRadius + 2.0,
                          kPanelCornerRadius + 2.0);

  QPainterPath glass;
  glass.addRoundedRect(kPanel, kPanelCornerRadius, kPanelCornerRadius);
  painter.setBrush(kPanelGreen);
  painter.drawPath(glass);

  painter.save();
  painter.setClipPath(glass, Qt::IntersectClip);
  QLinearGradient topShade(0, kPanel.top(), 0, kPanel.top() + 5.0);
  topShade.setColorAt(0.0, QColor(20, 44, 12, 120));
  topShade.setColorAt(1.0, QColor(20, 44, 12, 0));
  painter.fillRect(QRectF(kPanel.left(), kPanel.top(), kPanel.width(), 5.0), topShade);
  QLinearGradient leftShade(kPanel.left(), 0, kPanel.left() + 4.0, 0);
  leftShade.setColorAt(0.0, QColor(20, 44, 12, 70));
  leftShade.setColorAt(1.0, QColor(20, 44, 12, 0));
  painter.fillRect(QRectF(kPanel.left(), kPanel.top(), 4.0, kPanel.height()), leftShade);
  painter.restore();

  const LetterStyle caption{4.2, 0.8, 100, kPanelInk};
  for (const Display& display : kDisplays) {
    const QRectF box(BoxOf(*display.control));
    drawCentredText(painter, QPointF(box.center().x(), box.top() - 4.0), QString::fromLatin1(display.caption),
                    caption);
  }

  // Colons between the counters, clear of the boxes themselves.
  painter.setPen(Qt::NoPen);
  painter.setBrush(kPanelInk);
  for (std::size_t i = 1; i < std::size(kDisplays); ++i) {
    const QRectF left(BoxOf(*kDisplays[i - 1].control));
    const QRectF right(BoxOf(*kDisplays[i].control));
    // Centred on pixel corners, so each dot is a compact 2 x 2 pixels.
    const double x = std::round((left.right() + right.left()) / 2.0);
    const double middle = std::round(left.center().y());
    painter.drawEllipse(QPointF(x, middle - 3.0), 1.1, 1.1);
    painter.drawEllipse(QPointF(x, middle + 3.0), 1.1, 1.1);
  }
}

void paintGloss(QPainter& painter) {
  // Highlight arcs on the bezel and rim, strongest towards the upper left.
  QConicalGradient shine(kCaseCentre, 0.0);
  shine.setColorAt(0.0, QColor(255, 255, 255, 0));
  shine.setColorAt(95.0 / 360.0, QColor(255, 255, 255, 0));
  shine.setColorAt(135.0 / 360.0, QColor(255, 255, 255, 190));
  shine.setColorAt(175.0 / 360.0, QColor(255, 255, 255, 0));
  shine.setColorAt(290.0 / 360.0, QColor(255, 255, 255, 0));
  shine.setColorAt(315.0 / 360.0, QColor(255, 255, 255, 40));
  shine.setColorAt(340.0 / 360.0, QColor(255, 255, 255, 0));
  shine.setColorAt(1.0, QColor(255, 255, 255, 0));
  painter.setPen(Qt::NoPen);
  painter.setBrush(shine);
  painter.drawPath(ring(kCaseRadius - 1.5, kBezelOuterRadius + 0.5));
  painter.drawPath(ring(kBezelOuterRadius - 1.0, kBezelOuterRadius - 3.0));

  // Soft sheen over the upper face, fading out before the display.
  QPainterPath sheen;
  sheen.addEllipse(QPointF(kCaseCentre.x() - 12.0, 171.0), 70.0, 26.0);
  sheen = sheen.intersected(disc(kFaceRadius - 0.5));
  QLinearGradient fade(0, 145.0, 0, 197.0);
  fade.setColorAt(0.0, QColor(255, 255, 255, 56));
  fade.setColorAt(1.0, QColor(255, 255, 255, 0));
  painter.setBrush(fade);
  painter.drawPath(sheen);
}

void paintDrawing(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setClipRect(QRectF(kDrawingBounds));

  for (const Pusher& pusher : kPushers) paintStem(painter, pusher.geometry);
  paintPendant(painter);
  paintCase(painter);
  paintBezel(painter);
  paintFace(painter);
  paintLettering(painter);
  paintPanel(painter);
  for (const Pusher& pusher : kPushers) paintCap(painter, pusher.geometry, pusher.knurled);
  paintGloss(painter);
}

}  // namespace

QImage paintSkin() {
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  paintDrawing(painter);
  return image;
}

QRect scaledDrawingBox(int percent) {
  const double scale = percent / 100.0;
  const QRectF bounds = QRectF(kDrawingBounds);
  const QPoint topLeft(static_cast<int>(std::floor(bounds.left() * scale)),
                       static_cast<int>(std::floor(bounds.top() * scale)));
  const QPoint end(static_cast<int>(std::ceil(bounds.right() * scale)),
                   static_cast<int>(std::ceil(bounds.bottom() * scale)));
  return {topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())};
}

QImage paintScaledSkin(int percent) {
  const QRect box = scaledDrawingBox(percent);
  QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.translate(-box.left(), -box.top());
  painter.scale(percent / 100.0, percent / 100.0);
  paintDrawing(painter);
  return image;
}

}  // namespace artwork
