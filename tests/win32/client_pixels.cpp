#include "tests/win32/client_pixels.h"

namespace {

// Copies `width` x `height` pixels from `source` at (0, 0) through a top-down 32-bit DIB.
template <typename Draw>
Pixels ReadThroughDib(int width, int height, Draw draw) {
  Pixels pixels{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dib) {
    DeleteDC(dc);
    return {};
  }
  HGDIOBJ replaced = SelectObject(dc, dib);
  draw(dc);
  GdiFlush();
  const auto* source = static_cast<const std::uint32_t*>(bits);
  for (std::size_t i = 0; i < pixels.values.size(); ++i) pixels.values[i] = source[i] & 0x00FFFFFF;
  SelectObject(dc, replaced);
  DeleteObject(dib);
  DeleteDC(dc);
  return pixels;
}

}  // namespace

Pixels ReadClientPixels(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  return ReadThroughDib(client.right, client.bottom, [&](HDC target) {
    HDC screen = GetDC(window);
    BitBlt(target, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
    ReleaseDC(window, screen);
  });
}

Pixels DecodeBitmapFileResource(const char* name) {
  HRSRC found = FindResourceA(nullptr, name, RT_RCDATA);
  if (!found) return {};
  const auto* file = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
  const auto* header = reinterpret_cast<const BITMAPFILEHEADER*>(file);
  const auto* info = reinterpret_cast<const BITMAPINFO*>(file + sizeof(BITMAPFILEHEADER));
  const int width = info->bmiHeader.biWidth;
  const int height = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
  return ReadThroughDib(width, height, [&](HDC target) {
    SetDIBitsToDevice(target, 0, 0, width, height, 0, 0, 0, height, file + header->bfOffBits, info,
                      DIB_RGB_COLORS);
  });
}
