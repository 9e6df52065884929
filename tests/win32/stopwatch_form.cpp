#include "tests/win32/stopwatch_form.h"

#include "app/event_binding.h"
#include "app/form1.h"

std::unique_ptr<forms::Form> MakeStopwatchForm() {
  auto form = std::make_unique<app::Form1>();
  app::BindEvents(*form);
  return form;
}
