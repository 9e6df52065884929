#include "forms/run.h"

#include "forms/form.h"
#include "forms/host.h"

namespace forms {

bool Open(Form& form, Host& host) {
  form.attach(&host);
  if (!host.createWindow()) {
    host.fail("the window could not be created");
    return false;
  }
  form.load();
  if (form.ended()) return false;
  host.showWindow();
  return true;
}

int Run(Form& form, Host& host) {
  return Open(form, host) ? host.runEventLoop() : host.exitStatus();
}

}  // namespace forms
