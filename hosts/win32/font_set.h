#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "forms/font.h"

namespace win32_host {

// The GDI font behind each forms font, created once: painting a tick must not create a font.
class FontSet {
 public:
  FontSet() = default;
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;
  ~FontSet();

  // The named face at its point size at the window's dpi, regular weight, in the ANSI character set; the
  // system's default interface font for the default font.
  HFONT get(const forms::Font& font);
  // The window's dpi: fonts made so far are dropped.
  void setDpi(int dpi);

 private:
  struct Entry {
    std::string face;
    int points;
    HFONT font;
  };
  std::vector<Entry> entries_;
  int dpi_ = 0;  // 0: the screen's, as at 100 %
};

}  // namespace win32_host
