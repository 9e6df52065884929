#pragma once

#include "translations/messages.h"

namespace win32_host {

// What the program says in the user's interface language (GetUserDefaultUILanguage), where it has a catalog
// of it; English otherwise.
translations::Messages UserLanguageMessages();

}  // namespace win32_host
