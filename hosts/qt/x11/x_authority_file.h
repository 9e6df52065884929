#pragma once

#include <string>

namespace qt_host {

// Why the authority file that libxcb takes its keys from (XAUTHORITY, else ~/.Xauthority) can give none: it
// is missing, a folder, unreadable or empty; named, as the end of a sentence. Empty where it has content.
std::string UnusableAuthorityFile();

}  // namespace qt_host
