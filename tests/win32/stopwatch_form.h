#pragma once

#include <memory>

#include "forms/form.h"

// The program's own form with its event bindings. Made in a file of its own because the form's header
// declares the user32 functions, which <windows.h> declares differently.
std::unique_ptr<forms::Form> MakeStopwatchForm();
