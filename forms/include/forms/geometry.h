#pragma once

namespace forms {

struct Point {
  int x = 0;
  int y = 0;
};

struct Size {
  int width = 0;
  int height = 0;
};

// A box in client pixels; right and bottom are exclusive.
struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  constexpr int right() const { return left + width; }
  constexpr int bottom() const { return top + height; }
  constexpr bool contains(Point p) const {
    return p.x >= left && p.x < right() && p.y >= top && p.y < bottom();
  }
  constexpr bool intersects(const Rect& other) const {
    return left < other.right() && other.left < right() && top < other.bottom() && other.top < bottom();
  }
};

// A box of `size` in the middle of `area`, as every window of the program is first placed on its screen.
constexpr Rect CentredIn(const Rect& area, Size size) {
  return {area.left + (area.width - size.width) / 2, area.top + (area.height - size.height) / 2, size.width,
          size.height};
}

}  // namespace forms
