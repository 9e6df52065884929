#pragma once

#include <QColor>
#include <QPointF>
#include <QString>

class QPainter;

namespace artwork {

// Loads the one typeface all lettering uses, from a fixed file rather than
// whatever the font configuration would pick, so the artwork comes out the
// same on every machine that has the file. Returns false if it is missing.
bool loadLetteringTypeface();

struct LetterStyle {
  double capHeight = 0.0;      // pixels from baseline to the top of a capital
  double letterSpacing = 0.0;  // extra pixels between letters
  int stretchPercent = 100;    // below 100 narrows the letters
  QColor colour;
};

// Fills the text's outline (no hinting, so the result depends only on the
// font file) with its baseline centred on `baselineCentre`.
void drawCentredText(QPainter& painter, const QPointF& baselineCentre, const QString& text,
                     const LetterStyle& style);

}  // namespace artwork
