#pragma once

#include "forms/geometry.h"

namespace forms {

enum class MouseButton { Left = 1, Right = 2, Middle = 4 };

// Modifier keys held during a mouse event, as bit flags.
enum Shift : int { kNoShift = 0, kShiftKey = 1, kCtrlKey = 2, kAltKey = 4 };

struct MouseDownArgs {
  MouseButton button = MouseButton::Left;
  int shift = kNoShift;
  Point position;
};

}  // namespace forms
