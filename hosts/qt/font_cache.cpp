#include "font_cache.h"

#include <QGuiApplication>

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

const QFont& FontCache::get(const forms::Font& font) {
  for (const Entry& entry : entries_)
    if (entry.face == font.face && entry.points == font.points) return entry.font;
  return entries_.push_back({font.face, font.points, Resolve(font)}), entries_.back().font;
}

}  // namespace qt_host
