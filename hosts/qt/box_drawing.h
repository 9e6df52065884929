#pragma once

#include <QImage>
#include <QRect>
#include <vector>

#include "forms/label.h"
#include "window_output.h"

namespace qt_host {

// Draws each label's box alone, over the device pixels the display scale's rounding gives it: the picture's
// pixels there, kept from the picture it is made with, and the texts as QtPainter draws them, through the
// whole window's transform moved by whole device pixels, so that each pixel comes out as it would in a
// drawing of the whole window, at fractional ratios too. The outputs that keep each box as drawn share it.
class BoxDrawing {
 public:
  BoxDrawing(const QImage& picture, double ratio, FormLook& look);

  // The label's box in device pixels, within the picture; empty outside it.
  QRect area(const forms::Label& label) const { return pieceOf(label).area; }
  // The box showing the label's text now, in QImage::Format_RGB32.
  QImage draw(const forms::Label& label) const;

 private:
  struct Piece {
    const forms::Label* label;
    QRect area;    // the box's device pixels
    QImage image;  // the picture's pixels there
  };
  const Piece& pieceOf(const forms::Label& label) const;

  double ratio_;
  FormLook& look_;
  std::vector<Piece> underLabels_;
};

}  // namespace qt_host
