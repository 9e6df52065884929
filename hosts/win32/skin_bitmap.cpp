#include "skin_bitmap.h"

namespace win32_host {

SkinBitmap::~SkinBitmap() {
  if (dc_) {
    SelectObject(dc_, replaced_);
    DeleteDC(dc_);
  }
  if (bitmap_) DeleteObject(bitmap_);
}

bool SkinBitmap::load(HINSTANCE instance, int id) {
  // Without LR_CREATEDIBSECTION the picture is converted to the screen's format once, not on every paint.
  bitmap_ =
      static_cast<HBITMAP>(LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
  if (!bitmap_) return false;
  dc_ = CreateCompatibleDC(nullptr);
  if (!dc_) return false;
  replaced_ = SelectObject(dc_, bitmap_);
  BITMAP info{};
  GetObjectA(bitmap_, sizeof info, &info);
  size_ = {info.bmWidth, info.bmHeight};
  return true;
}

}  // namespace win32_host
