#pragma once

#include <QStringList>
#include <optional>
#include <string>

namespace qt_host {

// A face of a font file, as fontconfig names it.
struct FontFace {
  std::string file;
  int index = 0;  // the face in a collection; above 0xFFFF, a variable font's named instance too
};

// The face fontconfig chooses for a font request, with the user's aliases and substitutions applied, as Qt's
// own font matching asks it: the families in order, then sans-serif where `sansSerifLast` (a weak family,
// as a QFont's SansSerif style hint adds it), at a pixel size. Nullopt only where fontconfig finds no face
// at all.
std::optional<FontFace> MatchFontFace(const QStringList& families, bool sansSerifLast, double pixelSize);

}  // namespace qt_host
