#pragma once

namespace forms {

class Form;

// Shows the form through the native host this program is linked with and runs its event loop: attaches the
// host, runs the form's load hook, shows the window and dispatches events until the program ends.
// Returns the program's exit status.
int Run(Form& form);

}  // namespace forms
