#include "font_set.h"

namespace win32_host {
namespace {

HFONT CreateRegularFont(const forms::Font& font) {
  HDC screen = GetDC(nullptr);
  const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // A negative height asks for the character height, which is what a point size measures.
  return CreateFontA(-MulDiv(font.points, pixelsPerInch, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                     ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, font.face);
}

}  // namespace

FontSet::~FontSet() {
  for (const Entry& entry : entries_) DeleteObject(entry.font);
}

HFONT FontSet::get(const forms::Font& font) {
  if (font.isDefault()) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  for (const Entry& entry : entries_)
    if (entry.face == font.face && entry.points == font.points) return entry.font;
  HFONT created = CreateRegularFont(font);
  if (!created) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  entries_.push_back({font.face, font.points, created});
  return created;
}

}  // namespace win32_host
