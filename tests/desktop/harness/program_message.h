#pragma once

#include <string>

namespace desktop {

// Whether what the program wrote to stderr is one message as a command-line user expects it: a single
// line, begun with the name the program is installed as.
bool IsOneMessageLine(const std::string& said);

// The last line of what the program wrote, with its newline.
std::string LastLine(const std::string& said);

}  // namespace desktop
