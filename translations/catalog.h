#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace translations {

// A language's compiled catalog (msgfmt's output), built into the program.
struct Catalog {
  std::string_view language;
  std::span<const unsigned char> bytes;
};

// Every language of the translators' LINGUAS; generated from their files.
std::span<const Catalog> Catalogs();

}  // namespace translations
