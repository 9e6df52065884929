#include "font_set.h"

#include "display_scale.h"

namespace win32_host {
namespace {

HFONT CreateRegularFont(const forms::Font& font, int dpi) {
  int pixelsPerInch = dpi;
  if (!pixelsPerInch) {
    HDC screen = GetDC(nullptr);
    pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
  }
  // A negative height asks for the character height, which is what a point size measures.
  return CreateFontA(-MulDiv(font.points, pixelsPerInch, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                     ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, font.face);
}

// The stock interface font is made for the system's dpi; a window on a monitor of another gets it rescaled.
HFONT CreateDefaultFont(int dpi) {
  LOGFONTA stock{};
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock);
  stock.lfHeight = MulDiv(stock.lfHeight, dpi, SystemDpi());
  stock.lfWidth = MulDiv(stock.lfWidth, dpi, SystemDpi());
  return CreateFontIndirectA(&stock);
}

}  // namespace

FontSet::~FontSet() {
  for (const Entry& entry : entries_) DeleteObject(entry.font);
}

void FontSet::setDpi(int dpi) {
  for (const Entry& entry : entries_) DeleteObject(entry.font);
  entries_.clear();
  dpi_ = dpi;
}

HFONT FontSet::get(const forms::Font& font) {
  if (font.isDefault() && (!dpi_ || dpi_ == SystemDpi()))
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  for (const Entry& entry : entries_)
    if (entry.face == font.face && entry.points == font.points) return entry.font;
  HFONT created = font.isDefault() ? CreateDefaultFont(dpi_) : CreateRegularFont(font, dpi_);
  if (!created) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  entries_.push_back({font.face, font.points, created});
  return created;
}

}  // namespace win32_host
