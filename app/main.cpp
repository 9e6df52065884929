#include "app/event_binding.h"
#include "app/form1.h"
#include "forms/run.h"

int main() {
  app::Form1 form;
  app::BindEvents(form);
  return forms::RunOnNativeHost(form);
}
