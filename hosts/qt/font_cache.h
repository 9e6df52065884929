#pragma once

#include <QFont>
#include <string>
#include <vector>

#include "forms/font.h"

namespace qt_host {

// The QFont behind each forms font, resolved once: painting a tick must not look a font up.
class FontCache {
 public:
  const QFont& get(const forms::Font& font);

 private:
  struct Entry {
    std::string face;
    int points;
    QFont font;
  };
  std::vector<Entry> entries_;
};

}  // namespace qt_host
