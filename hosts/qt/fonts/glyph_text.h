#pragma once

#include <QGlyphRun>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <optional>

namespace qt_host {

// One line of text as the glyphs of a font, each at its kerned advance after the one before, the first with
// its top-left corner at `topLeft`: the pixels Qt's text engine draws for the labels' texts (numbers and
// words that no ligature or contextual form of a usual font applies to), without its shaping and layout
// code. Kerned by the font's kern table; a font that kerns only in its GPOS table is drawn unkerned. A
// character the face lacks shows as the face's missing-glyph box: there is no fallback to another face.
// Empty for an invalid font or an empty text.
std::optional<QGlyphRun> GlyphText(const QRawFont& font, const QString& text, QPointF topLeft);

}  // namespace qt_host
