#include "box_drawing.h"

#include <QPainter>
#include <algorithm>

#include "artwork/scaled_pictures.h"
#include "forms/painter.h"
#include "qt_geometry.h"
#include "qt_painter.h"

namespace qt_host {
namespace {

// Draws a form into an image of some of its device pixels, `area`: the picture's pixels copied, and the
// texts through the whole window's transform moved by whole device pixels.
class DevicePixelsPainter final : public forms::Painter {
 public:
  DevicePixelsPainter(QPainter& painter, QRect area, const QImage& picture, double ratio, FormLook& look)
      : painter_(painter),
        area_(area),
        picture_(picture),
        ratio_(ratio),
        text_(painter, picture, look.textColour, look.fonts) {
    painter_.setTransform(QTransform(ratio, 0, 0, ratio, -area.x(), -area.y()));
  }

  void drawBackground(const forms::Rect& area) override {
    const QRect pixels = ToDevicePixels(ToQRect(area), ratio_) & area_;
    painter_.save();
    painter_.resetTransform();
    painter_.setCompositionMode(QPainter::CompositionMode_Source);
    painter_.drawImage(pixels.topLeft() - area_.topLeft(), picture_, pixels.translated(-area_.topLeft()));
    painter_.restore();
  }
  void drawText(const forms::Rect& box, std::string_view text, const forms::Font& font) override {
    text_.drawText(box, text, font);
  }

 private:
  QPainter& painter_;
  QRect area_;
  const QImage& picture_;  // the pixels of `area`
  double ratio_;
  QtPainter text_;
};

}  // namespace

BoxDrawing::BoxDrawing(const QImage& picture, double ratio, FormLook& look) : ratio_(ratio), look_(look) {
  for (const forms::Label* label : look.form.labels()) {
    const QRect area = ToDevicePixels(ToQRect(label->box()), ratio) & picture.rect();
    QImage under = picture.copy(area);
    under.setDevicePixelRatio(1.0);
    underLabels_.push_back({label, area, std::move(under)});
  }
}

const BoxDrawing::Piece& BoxDrawing::pieceOf(const forms::Label& label) const {
  return *std::find_if(underLabels_.begin(), underLabels_.end(),
                       [&](const Piece& p) { return p.label == &label; });
}

QImage BoxDrawing::draw(const forms::Label& label) const {
  const Piece& piece = pieceOf(label);
  QImage image(piece.area.size(), QImage::Format_RGB32);
  QPainter painter(&image);
  DevicePixelsPainter formPainter(painter, piece.area, piece.image, ratio_, look_);
  look_.form.paint(formPainter, label.box());
  painter.end();
  // An image once painted keeps its paint engine, a few kilobytes, for as long as it lives: the box kept is
  // a copy, which has none.
  return image.copy();
}

}  // namespace qt_host
