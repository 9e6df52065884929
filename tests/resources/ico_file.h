#pragma once

#include "file_bytes.h"

#include <cstdint>
#include <vector>

namespace resources_test {

// One image of an .ico file: its directory entry, its BITMAPINFOHEADER and
// its decoded pixels.
struct IcoImage {
  // ICONDIRENTRY
  int entryWidth = 0;
  int entryHeight = 0;
  int entryColourCount = 0;
  int entryPlanes = 0;
  int entryBitCount = 0;
  std::uint32_t bytesInResource = 0;
  std::uint32_t offset = 0;

  // BITMAPINFOHEADER
  std::uint32_t headerSize = 0;
  std::int32_t headerWidth = 0;
  std::int32_t headerHeight = 0;  // XOR bitmap and AND mask together
  int headerBitCount = 0;
  std::uint32_t compression = 0;
  std::uint32_t coloursUsed = 0;

  // Decoded, top row first.
  int size = 0;
  std::vector<std::uint32_t> palette;  // 0xRRGGBB
  std::vector<int> indices;            // palette index per pixel (4 and 8 bits)
  std::vector<std::uint32_t> argb;     // colour per pixel; palette colours get alpha 0xFF
  std::vector<bool> masked;            // AND mask bit set: screen shows through
  std::size_t encodedLength = 0;       // header, palette, XOR and AND bytes

  // An image stored as PNG rather than a bitmap: its IHDR. Its pixels are not decoded here.
  bool png = false;
  int pngWidth = 0;
  int pngHeight = 0;
  int pngBitDepth = 0;
  int pngColourType = 0;
  bool pngEndsWithIend = false;  // the entry's bytes end with the PNG's last chunk

  bool isMasked(int x, int y) const { return masked[static_cast<std::size_t>(y * size + x)]; }
  std::uint32_t colour(int x, int y) const { return argb[static_cast<std::size_t>(y * size + x)]; }
};

struct IcoFile {
  std::uint16_t reserved = 0;
  std::uint16_t type = 0;
  std::vector<IcoImage> images;
};

IcoFile parseIco(const Bytes& bytes);

inline int redOf(std::uint32_t colour) {
  return static_cast<int>((colour >> 16) & 0xFF);
}
inline int greenOf(std::uint32_t colour) {
  return static_cast<int>((colour >> 8) & 0xFF);
}
inline int blueOf(std::uint32_t colour) {
  return static_cast<int>(colour & 0xFF);
}
inline int alphaOf(std::uint32_t colour) {
  return static_cast<int>(colour >> 24);
}

}  // namespace resources_test
