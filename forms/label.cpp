#include "forms/label.h"

#include "forms/form.h"

namespace forms {

Label::Label(Form& owner, const LabelSpec& spec)
    : owner_(owner),
      name_(spec.name),
      box_(spec.box),
      font_(spec.font),
      cursor_(spec.cursor),
      accessible_(spec.accessible),
      text_(spec.text) {
  owner_.add(*this);
}

std::string Label::accessibleName() const {
  switch (accessible_.naming) {
    case AccessibleNaming::Fixed:
      break;
    case AccessibleNaming::ByText:
      if (!text_.empty()) return text_;
      break;
    case AccessibleNaming::Count:
      return text_ + " " + (text_ == "1" ? accessible_.nameOfOne : accessible_.name);
  }
  return accessible_.name;
}

void Label::setText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  owner_.textChanged(*this);
  if (Change) owner_.dispatch(Change);
}

}  // namespace forms
