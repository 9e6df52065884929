#pragma once

#include <QRect>
#include <cmath>

#include "forms/geometry.h"

namespace qt_host {

inline QRect ToQRect(const forms::Rect& r) {
  return {r.left, r.top, r.width, r.height};
}

inline forms::Rect ToRect(const QRect& r) {
  return {r.x(), r.y(), r.width(), r.height()};
}

// The device pixels that a box covers at a device scale, whole or in part.
inline QRect DeviceRect(const QRect& box, double scale) {
  const int left = static_cast<int>(std::floor(box.x() * scale));
  const int top = static_cast<int>(std::floor(box.y() * scale));
  return QRect(left, top, static_cast<int>(std::ceil((box.x() + box.width()) * scale)) - left,
               static_cast<int>(std::ceil((box.y() + box.height()) * scale)) - top);
}

// A box drawn at a fractional scale takes in up to a pixel of what is around it.
inline QRect AroundBox(const QRect& box) {
  return box.adjusted(-1, -1, 1, 1);
}

}  // namespace qt_host
