#pragma once

#include <QFont>
#include <QRawFont>
#include <string>
#include <vector>

#include "forms/font.h"

namespace qt_host {

// The QFont behind each forms font, resolved once: painting a tick must not look a font up.
class FontCache {
 public:
  const QFont& get(const forms::Font& font);
  // The font's glyphs as the text engine takes them for a line of Latin text; not valid where drawing them
  // one after the other would not kern them as the text engine does.
  const QRawFont& raw(const forms::Font& font);

 private:
  struct Entry {
    std::string face;
    int points;
    QFont font;
    QRawFont raw;  // looked for at the first use
    bool rawLooked = false;
  };
  Entry& entry(const forms::Font& font);
  std::vector<Entry> entries_;
};

}  // namespace qt_host
