#pragma once

#include <QRawFont>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "font_file_mapping.h"
#include "forms/font.h"

namespace qt_host {

// The face behind each forms font, matched through fontconfig and loaded once: painting a tick must not look
// a font up. No QFont is ever resolved, as that fills Qt's font database with every installed face.
class FontCache {
 public:
  // `configurationRead`, where given, is reading fontconfig's configuration: waited for before the first
  // match, as a match asked for before that is done reads the whole configuration again.
  explicit FontCache(std::jthread configurationRead = {})
      : configurationRead_(std::move(configurationRead)) {}

  // The face's glyphs at the font's pixel size, as Qt's text engine would take them for a QFont of the same
  // request; not valid where fontconfig offers no face at all.
  const QRawFont& raw(const forms::Font& font);

 private:
  // One mapping per face of a file, however many fonts match it: a second mapping of the same file would make
  // its pages resident twice.
  struct MappedFace {
    explicit MappedFace(const FontFace& f) : face(f), file(f) {}
    FontFace face;
    FontFileMapping file;
  };
  struct Entry {
    std::string face;
    int points;
    double pixelSize;
    std::shared_ptr<const MappedFace> file;
    QRawFont raw;  // reads the file's bytes, so it goes before them
  };
  std::shared_ptr<const MappedFace> map(const FontFace& face);

  std::jthread configurationRead_;
  std::vector<Entry> entries_;
};

}  // namespace qt_host
