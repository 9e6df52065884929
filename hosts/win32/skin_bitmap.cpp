#include "skin_bitmap.h"

namespace win32_host {
namespace {

// A 5-bit channel widened to 8 bits with its top bits repeated below: 0 is 0 and 31 is 255.
std::uint32_t Widen5(std::uint32_t channel) {
  return channel << 3 | channel >> 2;
}

// Where the pixels start after the info header: past its colour table, or its three masks.
std::size_t PixelOffset(const BITMAPINFOHEADER& header) {
  std::size_t colours = header.biClrUsed;
  if (!colours && header.biBitCount <= 8) colours = std::size_t{1} << header.biBitCount;
  const std::size_t masks = header.biCompression == BI_BITFIELDS && header.biSize == sizeof header ? 12 : 0;
  return header.biSize + colours * sizeof(RGBQUAD) + masks;
}

// Bytes per row of 16-bit pixels, padded to four.
std::size_t Rgb555Stride(int width) {
  return (static_cast<std::size_t>(width) * 2 + 3) / 4 * 4;
}

bool IsRgb555(const BITMAPINFOHEADER& header) {
  return header.biBitCount == 16 && header.biCompression == BI_RGB;
}

// Bottom-up (positive height) or top-down 5-5-5 rows, each padded to four bytes, into top-down 0x00RRGGBB.
void WidenRgb555(const BYTE* bits, const BITMAPINFOHEADER& header, forms::Size size, std::uint32_t* out) {
  const std::size_t stride = Rgb555Stride(size.width);
  for (int y = 0; y < size.height; ++y) {
    const int row = header.biHeight > 0 ? size.height - 1 - y : y;
    const BYTE* in = bits + stride * static_cast<std::size_t>(row);
    for (int x = 0; x < size.width; ++x, in += 2) {
      const std::uint32_t p = in[0] | std::uint32_t{in[1]} << 8;
      *out++ = Widen5(p >> 10 & 31) << 16 | Widen5(p >> 5 & 31) << 8 | Widen5(p & 31);
    }
  }
}

}  // namespace

SkinBitmap::~SkinBitmap() {
  if (dc_) {
    SelectObject(dc_, replaced_);
    DeleteDC(dc_);
  }
  if (bitmap_) DeleteObject(bitmap_);
}

bool SkinBitmap::load(HINSTANCE instance, int id) {
  HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(id), RT_BITMAP);
  HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
  const auto* info = loaded ? static_cast<const BITMAPINFO*>(LockResource(loaded)) : nullptr;
  if (!info || SizeofResource(instance, found) < sizeof(BITMAPINFOHEADER)) return false;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  const forms::Size size{header.biWidth, header.biHeight < 0 ? -header.biHeight : header.biHeight};
  if (!create(size)) return false;

  const BYTE* bits = reinterpret_cast<const BYTE*>(info) + PixelOffset(header);
  if (IsRgb555(header)) {
    const std::size_t end =
        PixelOffset(header) + Rgb555Stride(size.width) * static_cast<std::size_t>(size.height);
    if (SizeofResource(instance, found) < end) return false;
    WidenRgb555(bits, header, size, pixels_);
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
