#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "forms/accessible.h"
#include "forms/cursor.h"
#include "forms/font.h"
#include "forms/geometry.h"

namespace forms {

class Form;

// A label's start values, as one row of a form's control table.
struct LabelSpec {
  const char* name;
  Rect box;
  const char* text;
  Font font;
  Cursor cursor;
  AccessibleSpec accessible;
};

// A windowless text label drawn by its form: no background, text at the top-left of its box, one line,
// clipped.
class Label {
 public:
  Label(Form& owner, const LabelSpec& spec);
  Label(const Label&) = delete;
  Label& operator=(const Label&) = delete;

  std::string_view name() const { return name_; }
  const Rect& box() const { return box_; }
  const Font& font() const { return font_; }
  const Cursor& cursor() const { return cursor_; }
  const std::string& text() const { return text_; }
  const AccessibleSpec& accessible() const { return accessible_; }
  // What a screen reader calls the label.
  std::string accessibleName() const;

  // Writing a different text repaints the label and runs Change before returning.
  void setText(std::string_view text);

  std::function<void()> Click;
  std::function<void()> Change;

 private:
  Form& owner_;
  std::string_view name_;
  Rect box_;
  Font font_;
  Cursor cursor_;
  AccessibleSpec accessible_;
  std::string text_;
};

}  // namespace forms
