#pragma once

#include "little_endian.h"

#include <QRgb>

#include <cstdint>
#include <vector>

namespace artwork {

// One square image of an .ico file, ready to encode.
struct IconImage {
  int size = 0;
  int bitsPerPixel = 32;      // 4 and 8 use the palette, 32 is BGRA with alpha
  std::vector<QRgb> palette;  // 16 or 256 entries for 4 and 8 bits per pixel
  // Top row first: palette indices, or non-premultiplied ARGB for 32 bits.
  std::vector<std::uint32_t> pixels;
  std::vector<bool> transparent;  // the AND mask: true where the screen shows through
  // Not empty: the image is stored as this PNG instead of a bitmap (read since Windows Vista; how 256-pixel
  // images are kept small). The pixels above stay for the previews.
  Bytes png;
};

}  // namespace artwork
