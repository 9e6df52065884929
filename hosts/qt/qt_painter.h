#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

#include "fonts/font_cache.h"
#include "forms/painter.h"

namespace qt_host {

// Draws a form with a QPainter: the background picture unscaled, label text left-top, one line, clipped.
// The background may be a piece of the picture whose top-left corner is at `backgroundOrigin`.
class QtPainter final : public forms::Painter {
 public:
  QtPainter(QPainter& painter, const QImage& background, QColor textColour, FontCache& fonts,
            QPoint backgroundOrigin = QPoint())
      : painter_(painter),
        background_(background),
        backgroundOrigin_(backgroundOrigin),
        textColour_(textColour),
        fonts_(fonts) {}

  void drawBackground(const forms::Rect& area) override;
  void drawText(const forms::Rect& box, std::string_view text, const forms::Font& font) override;

 private:
  QPainter& painter_;
  const QImage& background_;
  QPoint backgroundOrigin_;
  QColor textColour_;
  FontCache& fonts_;
};

}  // namespace qt_host
