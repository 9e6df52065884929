#include "back_buffer.h"

namespace win32_host {
namespace {

int Width(const RECT& r) {
  return r.right - r.left;
}
int Height(const RECT& r) {
  return r.bottom - r.top;
}

}  // namespace

BackBuffer::BackBuffer(HDC screen, const RECT& area) : screen_(screen), area_(area) {
  bitmap_ = CreateCompatibleBitmap(screen, Width(area), Height(area));
  dc_ = bitmap_ ? CreateCompatibleDC(screen) : nullptr;
  if (!dc_) return;
  replaced_ = SelectObject(dc_, bitmap_);
  SetViewportOrgEx(dc_, -area.left, -area.top, nullptr);  // the bitmap's origin shows the area's corner
}

BackBuffer::~BackBuffer() {
  if (dc_) {
    SelectObject(dc_, replaced_);
    DeleteDC(dc_);
  }
  if (bitmap_) DeleteObject(bitmap_);
}

void BackBuffer::present() const {
  if (dc_)
    BitBlt(screen_, area_.left, area_.top, Width(area_), Height(area_), dc_, area_.left, area_.top, SRCCOPY);
}

}  // namespace win32_host
