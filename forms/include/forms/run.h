#pragma once

namespace forms {

class Form;
class Host;

// The start-up every host shares: attaches the host to the form, has it create the window hidden, runs the
// form's load hook on it (so what the hook sets is in place before the window first shows) and, unless the
// form ended there, shows the window. False if the window could not be made or the form ended during load.
bool Open(Form& form, Host& host);

// Opens the form, then runs the host's event loop until the program ends. Returns the exit status.
int Run(Form& form, Host& host);

// Defined by the native host the program is linked with: connects to the window system, makes the host for
// the form and runs both with Run. Returns the program's exit status.
int RunOnNativeHost(Form& form);

}  // namespace forms
