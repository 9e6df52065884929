/*
 * Builds a fontconfig pattern from the request, lets the configuration and the defaults fill it
 * in, and takes the file and index of the best match.
 */
#include "font_match.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace qt_host {

std::optional<FontFace> MatchFontFace(const QStringList& families, bool sansSerifLast, double pixelSize) {
  const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), &FcPatternDestroy);
  // The pattern takes its own copy of each name, so the temporary UTF-8 bytes may go.
  for (const QString& family : families)
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
  if (sansSerifLast) {
    FcValue sansSerif;
    sansSerif.type = FcTypeString;
    sansSerif.u.s = reinterpret_cast<const FcChar8*>("sans-serif");
    FcPatternAddWeak(pattern.get(), FC_FAMILY, sansSerif, FcTrue);
  }
  FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, pixelSize);
  // FcFontMatch expects both substitutions to have been made, the configuration's before the
  // defaults.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(
      FcFontMatch(nullptr, pattern.get(), &result), &FcPatternDestroy);
  FcChar8* file = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
  int index = 0;
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
  // `file` points into `match`, so it is copied to a string before the pattern is destroyed.
  return FontFace{reinterpret_cast<const char*>(file), index};
}

}  // namespace qt_host
