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

bool BackBuffer::Surface::make(HDC screen, SIZE size) {
  bitmap = CreateCompatibleBitmap(screen, size.cx, size.cy);
  dc = bitmap ? CreateCompatibleDC(screen) : nullptr;
  if (!dc) {
    release();
    return false;
  }
  replaced = SelectObject(dc, bitmap);
  return true;
}

void BackBuffer::Surface::release() {
  if (dc) {
    SelectObject(dc, replaced);
    DeleteDC(dc);
  }
  if (bitmap) DeleteObject(bitmap);
  *this = {};
}

BackBuffer::~BackBuffer() {
  kept_.release();
  once_.release();
}

void BackBuffer::keepUpTo(SIZE size) {
  kept_.release();
  keptSize_ = size;
}

HDC BackBuffer::begin(HDC screen, const RECT& area) {
  screen_ = screen;
  area_ = area;
  drawing_ = nullptr;
  if (Width(area) <= keptSize_.cx && Height(area) <= keptSize_.cy) {
    if (kept_.dc || kept_.make(screen, keptSize_)) drawing_ = kept_.dc;
  } else if (once_.make(screen, {Width(area), Height(area)})) {
    drawing_ = once_.dc;
  }
  // The bitmap's origin shows the area's corner.
  if (drawing_) SetViewportOrgEx(drawing_, -area.left, -area.top, nullptr);
  return drawing_;
}

void BackBuffer::present() {
  if (drawing_)
    BitBlt(screen_, area_.left, area_.top, Width(area_), Height(area_), drawing_, area_.left, area_.top,
           SRCCOPY);
  drawing_ = nullptr;
  once_.release();
}

}  // namespace win32_host
