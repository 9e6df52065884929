/*
 * Turns a text into positioned glyphs in one pass over their kerned advances, and gives nothing if
 * the font cannot show all of it.
 */
#include "glyph_text.h"

#include <QList>
#include <algorithm>

namespace qt_host {

bool KernsAsTheTextEngine(const QRawFont& font) {
  // A font with neither table passes, as it has no kerning to miss; one with GPOS alone does not.
  return font.isValid() && (!font.fontTable("kern").isEmpty() || font.fontTable("GPOS").isEmpty());
}

std::optional<QGlyphRun> GlyphText(const QRawFont& font, const QString& text, QPointF topLeft) {
  if (!font.isValid()) return std::nullopt;
  const QList<quint32> glyphs = font.glyphIndexesForString(text);
  // Glyph 0 is a font's missing glyph, so a single unknown character turns down the whole text.
  if (glyphs.isEmpty() || std::find(glyphs.begin(), glyphs.end(), 0u) != glyphs.end()) return std::nullopt;
  // Kerned as the text engine kerns by default.
  const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
  QList<QPointF> positions;
  positions.reserve(glyphs.size());
  QPointF pen(topLeft.x(), topLeft.y() + font.ascent());  // the line's baseline
  for (const QPointF& advance : advances) {
    // Stored before the pen moves on, so the first glyph sits at the start and the last advance
    // goes unused.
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
