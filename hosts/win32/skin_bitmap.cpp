#include "hosts/win32/skin_bitmap.h"

#include <cstring>

namespace win32_host {

SkinBitmap::~SkinBitmap() {
  release();
}

void SkinBitmap::release() {
  if (dc_) {
    SelectObject(dc_, replaced_);
    DeleteDC(dc_);
  }
  if (bitmap_) DeleteObject(bitmap_);
  dc_ = nullptr;
  bitmap_ = nullptr;
  size_ = {};
}

bool SkinBitmap::select(HBITMAP bitmap) {
  bitmap_ = bitmap;
  if (!bitmap_) return false;
  dc_ = CreateCompatibleDC(nullptr);
  if (!dc_) return false;
  replaced_ = SelectObject(dc_, bitmap_);
  BITMAP info{};
  GetObjectA(bitmap_, sizeof info, &info);
  size_ = {info.bmWidth, info.bmHeight};
  return true;
}

bool SkinBitmap::load(const Picture32& picture) {
  release();
  if (picture.pixels.empty()) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -picture.height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) {
    if (bitmap) DeleteObject(bitmap);
    return false;
  }
  std::memcpy(bits, picture.pixels.data(), picture.pixels.size() * sizeof picture.pixels[0]);
  return select(bitmap);
}

bool SkinBitmap::load(HINSTANCE instance, int id) {
  release();
  // Without LR_CREATEDIBSECTION the picture is converted to the screen's format once, not on every paint.
  return select(
      static_cast<HBITMAP>(LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
}

}  // namespace win32_host
