#include "qt_painter.h"

#include "fonts/glyph_text.h"
#include "qt_geometry.h"

namespace qt_host {

void QtPainter::drawBackground(const forms::Rect& area) {
  const QRect rect = ToQRect(area);
  if (background_.devicePixelRatio() == 1.0)  // same size: copied unscaled
    return painter_.drawImage(rect, background_, rect.translated(-backgroundOrigin_));
  // A picture drawn for the device's scale: placed whole, pixel on device pixel, and clipped to the area.
  painter_.save();
  painter_.setClipRect(rect, Qt::IntersectClip);
  painter_.drawImage(QPointF(backgroundOrigin_), background_);
  painter_.restore();
}

void QtPainter::drawText(const forms::Rect& box, std::string_view text, const forms::Font& font) {
  const QRect rect = ToQRect(box);
  const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const auto glyphs = GlyphText(fonts_.raw(font), string, rect.topLeft());
  if (!glyphs) return;
  painter_.save();
  painter_.setClipRect(rect);
  painter_.setPen(textColour_);
  painter_.drawGlyphRun(QPointF(), *glyphs);
  painter_.restore();
}

}  // namespace qt_host
