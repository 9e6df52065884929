#include "user_language.h"

#include <windows.h>

#include <string>

namespace win32_host {

translations::Messages UserLanguageMessages() {
  // The language's name as Windows writes it ("pt-BR"), in gettext's form ("pt_BR").
  wchar_t wide[LOCALE_NAME_MAX_LENGTH] = {};
  const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
  if (LCIDToLocaleName(locale, wide, LOCALE_NAME_MAX_LENGTH, 0) <= 0) return {};
  std::string name;
  for (const wchar_t* c = wide; *c; ++c) name += *c == L'-' ? '_' : static_cast<char>(*c);
  return translations::Messages::ForLanguages({name});
}

}  // namespace win32_host
