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

std::string_view Label::accessibleName() const {
  if (accessible_.naming == AccessibleNaming::ByText && !text_.empty()) return text_;
  return accessible_.name;
}

void Label::setText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  owner_.textChanged(*this);
  if (Change) owner_.dispatch(Change);
}

}  // namespace forms
