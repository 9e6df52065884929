#pragma once

#include "icon_image.h"
#include "little_endian.h"

#include <vector>

namespace artwork {

// Encodes a Windows .ico: ICONDIR, one ICONDIRENTRY per image, then each image
// as BITMAPINFOHEADER (height doubled), palette, XOR bitmap and AND mask, or as
// the PNG it carries.
Bytes encodeIco(const std::vector<IconImage>& images);

}  // namespace artwork
