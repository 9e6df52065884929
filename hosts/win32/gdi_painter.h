#pragma once

#include <windows.h>

#include "forms/painter.h"
#include "font_set.h"

namespace win32_host {

// Draws a form with GDI: the background picture copied unscaled, label text at the top-left of its box, one
// line, clipped to the box, over whatever is below it.
class GdiPainter final : public forms::Painter {
 public:
  GdiPainter(HDC dc, HDC background, FontSet& fonts, COLORREF textColour)
      : dc_(dc), background_(background), fonts_(fonts), textColour_(textColour) {}

  void drawBackground(const forms::Rect& area) override;
  void drawText(const forms::Rect& box, std::string_view text, const forms::Font& font) override;

 private:
  HDC dc_;
  HDC background_;
  FontSet& fonts_;
  COLORREF textColour_;
};

}  // namespace win32_host
