#pragma once

#include <vector>

#include "harness/geometry.h"

namespace desktop {

// A set of pixels of a window, such as its shape.
class PixelMask {
 public:
  PixelMask() = default;
  explicit PixelMask(Size size, bool filled = false)
      : size_(size), bits_(static_cast<std::size_t>(size.width * size.height), filled) {}

  Size size() const { return size_; }
  bool contains(Point p) const {
    return Rect{0, 0, size_.width, size_.height}.contains(p) &&
           bits_[static_cast<std::size_t>(p.y * size_.width + p.x)];
  }
  void add(Rect area);
  int count() const;

  friend bool operator==(const PixelMask&, const PixelMask&) = default;

 private:
  Size size_;
  std::vector<bool> bits_;
};

}  // namespace desktop
