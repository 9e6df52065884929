#pragma once

#include <string_view>

namespace translations {

// Which of a language's plural forms a count of n takes, as the language's catalog numbers them (its
// Plural-Forms): English and most western languages one form for 1 and one for the rest, French and Brazilian
// Portuguese 0 and 1 alike, Polish and Russian three, Japanese and Chinese one. `language` is a catalog's
// name ("de", "pt_BR"); a language without a rule here counts as English.
unsigned PluralForm(std::string_view language, unsigned long long n);

// How many plural forms the language has.
unsigned PluralFormCount(std::string_view language);

}  // namespace translations
