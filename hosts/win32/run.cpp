#include "forms/run.h"

#include <windows.h>

#include "forms/form.h"
#include "form_window.h"

namespace forms {

int RunOnNativeHost(Form& form) {
  win32_host::FormWindow window(form, GetModuleHandleA(nullptr));
  return Run(form, window);
}

}  // namespace forms
