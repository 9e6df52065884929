#pragma once

namespace app {

class Form1;

// Connects every row of the binding table to the form's controls.
void BindEvents(Form1& form);

}  // namespace app
