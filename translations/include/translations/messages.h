#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace translations {

struct Catalog;

// What the program says, in one language: its English texts, or their translations from the catalogs built
// into the program from the translators' files. A text without a translation stays English.
class Messages {
 public:
  Messages() = default;                                             // English
  explicit Messages(const Catalog* catalog) : catalog_(catalog) {}  // English where null

  // The catalog of the first of `languages` that has one, as gettext chooses: each name as
  // ll[_CC][.codeset][@modifier], tried as ll_CC and then as ll; "C" or "POSIX" ends the search in English.
  static Messages ForLanguages(const std::vector<std::string>& languages);

  // The catalog's name ("de", "pt_BR"); empty for English.
  std::string_view language() const;
  std::string_view text(std::string_view english) const;
  // The form of a count of n: `one` and `other` are the English forms for 1 and for any other count.
  std::string_view plural(std::string_view one, std::string_view other, unsigned long long n) const;

  const Catalog* catalog() const { return catalog_; }

 private:
  const Catalog* catalog_ = nullptr;
};

// The languages gettext would look for, from the locale of the messages category (`messagesLocale`, as
// setlocale(LC_MESSAGES, nullptr) names it) and the LANGUAGE variable (null where unset): none in the C
// locale, where LANGUAGE is ignored; else LANGUAGE's list where it is set and not empty; else the locale.
std::vector<std::string> GettextLanguages(const char* messagesLocale, const char* languageVariable);

}  // namespace translations
