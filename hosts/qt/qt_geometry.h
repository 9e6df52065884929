#pragma once

#include <QRect>

#include "forms/geometry.h"

namespace qt_host {

inline QRect ToQRect(const forms::Rect& r) {
  return {r.left, r.top, r.width, r.height};
}

inline forms::Rect ToRect(const QRect& r) {
  return {r.x(), r.y(), r.width(), r.height()};
}

}  // namespace qt_host
