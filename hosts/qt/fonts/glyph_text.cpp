/*
 * Maps the text to glyph indexes, asks for their kerned advances and adds these up into one
 * position per glyph.
 */
#include "glyph_text.h"

#include <QList>

namespace qt_host {

std::optional<QGlyphRun> GlyphText(const QRawFont& font, const QString& text, QPointF topLeft) {
  if (!font.isValid() || text.isEmpty()) return std::nullopt;
  const QList<quint32> glyphs = font.glyphIndexesForString(text);
  // Kerned as the text engine kerns by default.
  const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
  QList<QPointF> positions;
  positions.reserve(glyphs.size());
  // Glyph positions lie on the baseline: a top at 10 with an ascent of 12 puts the pen at 22.
  QPointF pen(topLeft.x(), topLeft.y() + font.ascent());  // the line's baseline
  for (const QPointF& advance : advances) {
    positions.push_back(pen);
    pen += advance;
  }
  QGlyphRun run;
  run.setRawFont(font);
  run.setGlyphIndexes(glyphs);
  run.setPositions(positions);
  return run;
}

}  // namespace qt_host
