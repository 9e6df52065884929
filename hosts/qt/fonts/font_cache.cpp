#include "font_cache.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "font_match.h"

namespace qt_host {
namespace {

// The resolution a QFont takes its pixel size from when drawn on an image or a window.
int FontDpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? qRound(screen->logicalDotsPerInchY()) : 100;
}

// A point size in whole pixels, rounded as Qt's font matching rounds it.
double PixelSize(double points) {
  return qRound(std::floor(points * FontDpi() / 72 * 100 + 0.5) / 100);
}

struct Request {
  QStringList families;
  bool sansSerifLast;
  double pixelSize;
};

bool Same(const FontFace& a, const FontFace& b) {
  return a.file == b.file && a.index == b.index;
}

Request RequestFor(const forms::Font& font) {
  if (font.isDefault()) {
    // The application font is only read, never resolved: reading it does not start the font database.
    const QFont interfaceFont = QGuiApplication::font();
    const double pixelSize =
        interfaceFont.pixelSize() > 0 ? interfaceFont.pixelSize() : PixelSize(interfaceFont.pointSizeF());
    const QStringList families = interfaceFont.families();
    return {families.isEmpty() ? QStringList{interfaceFont.family()} : families, false, pixelSize};
  }
  // Where the face is missing, fontconfig offers the closest sans face at the same size.
  return {{QString::fromLatin1(font.face)}, true, PixelSize(font.points)};
}

}  // namespace

const QRawFont& FontCache::raw(const forms::Font& font) {
  for (const Entry& entry : entries_)
    if (entry.face == font.face && entry.points == font.points) return entry.raw;
  if (configurationRead_.joinable()) configurationRead_.join();
  Entry& entry = entries_.emplace_back(Entry{font.face, font.points, 0, nullptr, QRawFont()});
  const Request request = RequestFor(font);
  entry.pixelSize = request.pixelSize;
  if (const auto face = MatchFontFace(request.families, request.sansSerifLast, request.pixelSize)) {
    // Fonts that come to the same face at the same size share its glyphs: loading it again would give the
    // face a second hinting state and list of kerning pairs, some 100 kB of heap.
    for (const Entry& other : entries_)
      if (other.file && Same(other.file->face, *face) && other.pixelSize == entry.pixelSize) {
        entry.file = other.file;
        entry.raw = other.raw;
        return entry.raw;
      }
    entry.file = map(*face);
    entry.raw.loadFromData(entry.file->file.bytes(), request.pixelSize, QFont::PreferDefaultHinting);
  }
  return entry.raw;
}

std::shared_ptr<const FontCache::MappedFace> FontCache::map(const FontFace& face) {
  for (const Entry& entry : entries_)
    if (entry.file && Same(entry.file->face, face)) return entry.file;
  return std::make_shared<const MappedFace>(face);
}

}  // namespace qt_host
