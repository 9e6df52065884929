#include "gdi_painter.h"

namespace win32_host {

void GdiPainter::drawBackground(const forms::Rect& area) {
  BitBlt(dc_, area.left, area.top, area.width, area.height, background_, area.left, area.top, SRCCOPY);
}

void GdiPainter::drawText(const forms::Rect& box, std::string_view text, const forms::Font& font) {
  RECT bounds{box.left, box.top, box.right(), box.bottom()};
  const HGDIOBJ replaced = SelectObject(dc_, fonts_.get(font));
  SetBkMode(dc_, TRANSPARENT);
  SetTextColor(dc_, textColour_);
  // Without DT_NOCLIP, DrawText clips to the box.
  DrawTextA(dc_, text.data(), static_cast<int>(text.size()), &bounds,
            DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc_, replaced);
}

}  // namespace win32_host
