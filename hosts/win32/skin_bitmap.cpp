#include "skin_bitmap.h"

#include <algorithm>

#include "resources/pixel_rules.h"

namespace win32_host {
namespace {

// Where the pixels start after the info header: past its colour table, or its three masks.
std::size_t PixelOffset(const BITMAPINFOHEADER& header) {
  std::size_t colours = header.biClrUsed;
  if (!colours && header.biBitCount <= 8) colours = std::size_t{1} << header.biBitCount;
  const std::size_t masks = header.biCompression == BI_BITFIELDS && header.biSize == sizeof header ? 12 : 0;
  return header.biSize + colours * sizeof(RGBQUAD) + masks;
}

bool IsRgb555(const BITMAPINFOHEADER& header) {
  return header.biBitCount == 16 && header.biCompression == BI_RGB;
}

}  // namespace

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
  pixels_ = nullptr;
  size_ = {};
}

bool SkinBitmap::load(const Picture32& picture) {
  release();
  if (picture.pixels.empty() || !create({picture.width, picture.height})) return false;
  std::copy(picture.pixels.begin(), picture.pixels.end(), pixels_);
  GdiFlush();
  return true;
}

bool SkinBitmap::load(HINSTANCE instance, int id) {
  HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(id), RT_BITMAP);
  HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
  const auto* info = loaded ? static_cast<const BITMAPINFO*>(LockResource(loaded)) : nullptr;
  if (!info || SizeofResource(instance, found) < sizeof(BITMAPINFOHEADER)) return false;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  const forms::Size size{header.biWidth, header.biHeight < 0 ? -header.biHeight : header.biHeight};
  release();
  if (!create(size)) return false;

  const BYTE* bits = reinterpret_cast<const BYTE*>(info) + PixelOffset(header);
  if (IsRgb555(header)) {
    const std::size_t end =
        PixelOffset(header) + pixel_rules::Rgb555Stride(size.width) * static_cast<std::size_t>(size.height);
    if (SizeofResource(instance, found) < end) return false;
    pixel_rules::WidenRows(pixel_rules::BitmapRows(bits, size.width, header.biHeight), 0, 0,
                           {pixels_, size.width, size.height, size.width}, 0);
  } else {
    SetDIBitsToDevice(dc_, 0, 0, static_cast<DWORD>(size.width), static_cast<DWORD>(size.height), 0, 0, 0,
                      static_cast<UINT>(size.height), bits, info, DIB_RGB_COLORS);
  }
  GdiFlush();
  return true;
}

bool SkinBitmap::create(forms::Size size) {
  if (size.width <= 0 || size.height <= 0) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size.width;
  info.bmiHeader.biHeight = -size.height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap_) return false;
  dc_ = CreateCompatibleDC(nullptr);
  if (!dc_) return false;
  replaced_ = SelectObject(dc_, bitmap_);
  pixels_ = static_cast<std::uint32_t*>(bits);
  size_ = size;
  return true;
}

}  // namespace win32_host
