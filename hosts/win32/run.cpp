#include "forms/run.h"

#include <windows.h>

#include "form_window.h"
#include "forms/form.h"
#include "user_language.h"

namespace forms {

int RunOnNativeHost(Form& form) {
  form.setMessages(win32_host::UserLanguageMessages());
  win32_host::FormWindow window(form, GetModuleHandleA(nullptr));
  return Run(form, window);
}

}  // namespace forms
