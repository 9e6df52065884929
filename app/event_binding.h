#pragma once

#include <string_view>

#include "forms/mouse.h"

namespace app {

class Form1;

enum class Event { Load, MouseDown, Click, Change, Tick };

// One row of the event binding table: which handler runs for which event of which control.
struct EventBinding {
  const char* source;  // a control's name, or the form's title for the form itself
  Event event;
  void (*handler)(Form1& form, const forms::MouseDownArgs& args);
};

// Connects every row of the binding table to the form's controls.
void BindEvents(Form1& form);

}  // namespace app
