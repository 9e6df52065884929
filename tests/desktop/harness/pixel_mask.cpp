#include "harness/pixel_mask.h"

#include <algorithm>

namespace desktop {

void PixelMask::add(Rect area) {
  const int right = std::min(area.left + area.width, size_.width);
  const int bottom = std::min(area.top + area.height, size_.height);
  for (int y = std::max(area.top, 0); y < bottom; ++y)
    for (int x = std::max(area.left, 0); x < right; ++x)
      bits_[static_cast<std::size_t>(y * size_.width + x)] = true;
}

int PixelMask::count() const {
  return static_cast<int>(std::count(bits_.begin(), bits_.end(), true));
}

}  // namespace desktop
