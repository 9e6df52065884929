#pragma once

#include "little_endian.h"
#include "rgb555_image.h"

namespace artwork {

// Encodes a Windows BMP: BITMAPFILEHEADER + BITMAPINFOHEADER, 16 bits per
// pixel 5-5-5 (BI_RGB), bottom-up rows from offset 56, 2834 pixels per
// metre (72 dpi).
Bytes encodeBmp555(const Rgb555Image& image);

}  // namespace artwork
