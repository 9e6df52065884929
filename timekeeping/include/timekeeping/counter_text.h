#pragma once

#include <string_view>

#include "forms/label.h"

namespace timekeeping {

// A counter display's text read as a number.
double ReadCount(const forms::Label& display);
// Writes a count to a display in plain decimal digits ("0", "17", "123").
void WriteCount(forms::Label& display, double count);
// count + 1, failing with a run-time error if the addition raises an invalid, divide-by-zero or overflow
// status.
double NextCount(double count);

}  // namespace timekeeping
