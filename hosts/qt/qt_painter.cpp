#include "qt_painter.h"

#include "qt_geometry.h"

namespace qt_host {

void QtPainter::drawBackground(const forms::Rect& area) {
  const QRect rect = ToQRect(area);
  painter_.drawImage(
      rect, background_,
      rect.translated(-backgroundOrigin_));  // same size: copied unscaled, so sharp at any device scale
}

void QtPainter::drawText(const forms::Rect& box, std::string_view text, const forms::Font& font) {
  const QRect rect = ToQRect(box);
  painter_.save();
  painter_.setClipRect(rect);
  painter_.setFont(fonts_.get(font));
  painter_.setPen(textColour_);
  painter_.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  painter_.restore();
}

}  // namespace qt_host
