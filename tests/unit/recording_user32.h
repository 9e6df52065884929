#pragma once

#include <string>
#include <vector>

// The user32 calls the form made, in order, as "Function(arguments)".
std::vector<std::string>& User32Calls();
