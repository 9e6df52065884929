#pragma once

#include <compare>
#include <ostream>

namespace desktop {

struct Point {
  int x = 0;
  int y = 0;
  friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
  friend Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
  friend auto operator<=>(const Point&, const Point&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend auto operator<=>(const Size&, const Size&) = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  Point origin() const { return {left, top}; }
  Size size() const { return {width, height}; }
  Point centre() const { return {left + width / 2, top + height / 2}; }
  bool contains(Point p) const {
    return p.x >= left && p.x < left + width && p.y >= top && p.y < top + height;
  }
  friend auto operator<=>(const Rect&, const Rect&) = default;
};

// For readable test failures.
inline std::ostream& operator<<(std::ostream& out, Point p) {
  return out << "(" << p.x << ", " << p.y << ")";
}
inline std::ostream& operator<<(std::ostream& out, Size s) {
  return out << s.width << " x " << s.height;
}
inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << r.width << " x " << r.height << " at " << r.origin();
}

}  // namespace desktop
