#include "font_cache.h"

#include <QGuiApplication>

#include "glyph_text.h"

namespace qt_host {
namespace {

QFont Resolve(const forms::Font& font) {
  if (font.isDefault()) return QGuiApplication::font();
  QFont resolved(QString::fromLatin1(font.face), font.points, QFont::Normal, false);
  // Where the face is missing, fontconfig offers the closest sans face at the same size.
  resolved.setStyleHint(QFont::SansSerif);
  return resolved;
}

}  // namespace

FontCache::Entry& FontCache::entry(const forms::Font& font) {
  for (Entry& entry : entries_)
    if (entry.face == font.face && entry.points == font.points) return entry;
  return entries_.push_back({font.face, font.points, Resolve(font), QRawFont(), false}), entries_.back();
}

const QFont& FontCache::get(const forms::Font& font) {
  return entry(font).font;
}

const QRawFont& FontCache::raw(const forms::Font& font) {
  Entry& found = entry(font);
  if (!found.rawLooked) {
    found.rawLooked = true;
    if (QRawFont raw = QRawFont::fromFont(found.font); KernsAsTheTextEngine(raw)) found.raw = raw;
  }
  return found.raw;
}

}  // namespace qt_host
