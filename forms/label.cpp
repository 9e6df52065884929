#include "forms/label.h"

#include "forms/form.h"
#include "translations/messages.h"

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

namespace {

// The number a count display shows; a text that is no plain number takes the form of many.
unsigned long long CountShown(const std::string& text) {
  unsigned long long count = 0;
  for (const char digit : text) {
    if (digit < '0' || digit > '9') return 2;
    count = count * 10 + static_cast<unsigned long long>(digit - '0');
  }
  return text.empty() ? 2 : count;
}

}  // namespace

std::string Label::accessibleName() const {
  const translations::Messages messages = owner_.messages();
  switch (accessible_.naming) {
    case AccessibleNaming::Fixed:
      break;
    case AccessibleNaming::ByText:
      if (!text_.empty()) return std::string(messages.text(text_));
      break;
    case AccessibleNaming::Count:
      return text_ + " " +
             std::string(messages.plural(accessible_.nameOfOne, accessible_.name, CountShown(text_)));
  }
  return std::string(messages.text(accessible_.name));
}

void Label::setText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  owner_.textChanged(*this);
  if (Change) owner_.dispatch(Change);
}

}  // namespace forms
