#pragma once

#include <QGlyphRun>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <optional>

namespace qt_host {

// Glyphs put one after the other are kerned by the font's kern table; a font that kerns in its GPOS table
// alone is kerned by the text engine's shaper only.
bool KernsAsTheTextEngine(const QRawFont& font);

// One line of text as the glyphs of a font, each at its kerned advance after the one before, the first with
// its top-left corner at `topLeft`: the pixels Qt's text engine draws for the labels' texts (numbers and
// words that no ligature or contextual form of a usual font applies to), without its shaping and layout
// code, which cost the program 0.8 MiB of resident pages. Empty where the font lacks a character's glyph,
// as the text engine would take that from another font.
std::optional<QGlyphRun> GlyphText(const QRawFont& font, const QString& text, QPointF topLeft);

}  // namespace qt_host
