#include "forms/form.h"

#include <exception>

#include "forms/host.h"
#include "forms/label.h"
#include "forms/painter.h"
#include "forms/timer.h"
#include "translations/messages.h"

namespace forms {

Form::Form(const FormSpec& spec)
    : title_(spec.title),
      clientSize_(spec.clientSize),
      background_(spec.background),
      icon_(spec.icon),
      accessible_(spec.accessible) {}

Label* Form::findLabel(std::string_view name) const {
  for (Label* label : labels_)
    if (label->name() == name) return label;
  return nullptr;
}

Timer* Form::findTimer(std::string_view name) const {
  for (Timer* timer : timers_)
    if (timer->name() == name) return timer;
  return nullptr;
}

std::string_view Form::clickAnnouncement(const Label& label) const {
  for (const ClickAnnouncement& row : clickAnnouncements_)
    if (label.name() == row.label) return row.words;
  return {};
}

translations::Messages Form::messages() const {
  return translations::Messages(language_);
}

void Form::setMessages(const translations::Messages& messages) {
  language_ = messages.catalog();
}

std::string_view Form::inUserLanguage(std::string_view english) const {
  return messages().text(english);
}

void Form::load() {
  if (Load) dispatch(Load);
}

Label* Form::labelAt(Point position) {
  for (Label* label : labels_)
    if (label->box().contains(position)) return label;
  return nullptr;
}

const Label* Form::labelAt(Point position) const {
  return const_cast<Form*>(this)->labelAt(position);
}

void Form::mousePressed(MouseButton button, int shift, Point position) {
  if (ended_) return;
  if (Label* label = labelAt(position)) {
    if (button == MouseButton::Left) pressedLabel_ = label;
    return;
  }
  // A press on the form itself may start a system move whose release never reaches us.
  pressedLabel_ = nullptr;
  if (MouseDown) dispatch([&] { MouseDown({button, shift, position}); });
}

void Form::mouseDoubleClicked() {
  pressedLabel_ = nullptr;
}

void Form::mouseReleased(MouseButton button, Point position) {
  if (ended_ || button != MouseButton::Left || !pressedLabel_) return;
  Label* label = pressedLabel_;
  pressedLabel_ = nullptr;
  if (label->box().contains(position)) click(*label);
}

void Form::mousePressCancelled() {
  pressedLabel_ = nullptr;
}

void Form::doAccessibleAction(const Label& label) {
  if (ended_ || label.accessible().action != AccessibleAction::Press) return;
  click(label);
}

void Form::click(const Label& label) {
  if (!label.Click) return;
  if (host_) host_->labelClicked(label);
  dispatch(label.Click);
}

Cursor Form::cursorAt(Point position) const {
  const Label* label = labelAt(position);
  return label ? label->cursor() : Cursor{};
}

void Form::paint(Painter& painter, const Rect& area) const {
  painter.drawBackground(area);
  for (const Label* label : labels_)
    if (!label->text().empty() && label->box().intersects(area))
      painter.drawText(label->box(), label->text(), label->font());
}

NativeHandle Form::hWnd() const {
  return host_ ? host_->nativeHandle() : nullptr;
}

void Form::end() {
  ended_ = true;
  pressedLabel_ = nullptr;
  if (host_) host_->end();
}

void Form::textChanged(const Label& label) {
  if (host_) host_->textChanged(label);
}

void Form::timerChanged(const Timer& timer) {
  if (host_) host_->timerChanged(timer);
}

void Form::dispatch(const std::function<void()>& handler) {
  if (ended_) return;
  if (!host_) return handler();
  try {
    handler();
  } catch (const std::exception& error) {
    ended_ = true;
    host_->fail(error.what());
  }
}

}  // namespace forms
