#include "forms/run.h"

#include <windows.h>

#include "forms/form.h"
#include "hosts/win32/form_window.h"

namespace forms {

int Run(Form& form) {
  win32_host::FormWindow window(form, GetModuleHandleA(nullptr));
  if (!window.open()) window.fail("the window could not be created");
  return window.exec();
}

}  // namespace forms
