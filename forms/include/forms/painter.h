#pragma once

#include <string_view>

#include "forms/font.h"
#include "forms/geometry.h"

namespace forms {

// How a host draws a form. Form::paint decides what is drawn and in which order.
class Painter {
 public:
  virtual ~Painter() = default;

  // The form's background picture, unscaled from the client origin, limited to `area`.
  virtual void drawBackground(const Rect& area) = 0;
  // One line of text at the top-left corner of `box`, clipped to it, with no background fill.
  virtual void drawText(const Rect& box, std::string_view text, const Font& font) = 0;
};

}  // namespace forms
