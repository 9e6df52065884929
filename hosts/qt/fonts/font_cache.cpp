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
  Entry& entry = entries_.emplace_back(Entry{font.face, font.points, nullptr, QRawFont()});
  const Request request = RequestFor(font);
  if (const auto face = MatchFontFace(request.families, request.sansSerifLast, request.pixelSize)) {
    entry.file = map(*face);
    entry.raw.loadFromData(entry.file->file.bytes(), request.pixelSize, QFont::PreferDefaultHinting);
  }
  return entry.raw;
}

std::shared_ptr<const FontCache::MappedFace> FontCache::map(const FontFace& face) {
  for (const Entry& entry : entries_)
    if (entry.file && entry.file->face.file == face.file && entry.file->face.index == face.index)
      return entry.file;
  return std::make_shared<const MappedFace>(face);
}

}  // namespace qt_host
