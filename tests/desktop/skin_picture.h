#pragma once

#include "harness/image.h"

// The stopwatch's picture, resources/skin.bmp, as a 24-bit screen shows it; its top-left part is the window.
const desktop::Image& SkinPicture();

inline bool SkinIsWhiteAt(desktop::Point p) {
  return SkinPicture().at(p) == desktop::kWhite;
}
