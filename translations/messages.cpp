#include "translations/messages.h"

#include <cstdint>
#include <optional>

#include "catalog.h"
#include "translations/plural_forms.h"

namespace translations {
namespace {

// A compiled catalog: a header of 32-bit words in the byte order of the machine that wrote it, then tables of
// (length, offset) pairs for the English texts and their translations. A text with plural forms holds its
// forms one after another, each ended by a zero byte.
class CompiledCatalog {
 public:
  explicit CompiledCatalog(std::span<const unsigned char> bytes) : bytes_(bytes) {
    constexpr std::uint32_t kMagic = 0x950412de;
    swapped_ = word(0) != kMagic;
    if (swapped_ && word(0) != kMagic) bytes_ = {};  // not a catalog: nothing is found in it
  }

  // The translation of `english` (its forms, zero-separated), if the catalog has one.
  std::optional<std::string_view> find(std::string_view english) const {
    if (bytes_.size() < 20) return std::nullopt;
    const std::uint32_t count = word(8), originals = word(12), translations = word(16);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::string_view original = string(originals + 8 * i);
      if (original.substr(0, original.find('\0')) == english) return string(translations + 8 * i);
    }
    return std::nullopt;
  }

 private:
  std::uint32_t word(std::size_t offset) const {
    if (offset + 4 > bytes_.size()) return 0;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const std::size_t index = offset + static_cast<std::size_t>(swapped_ ? i : 3 - i);
      value = value << 8 | bytes_[index];
    }
    return value;
  }
  std::string_view string(std::size_t entry) const {
    const std::size_t length = word(entry), offset = word(entry + 4);
    if (offset + length > bytes_.size()) return {};
    return {reinterpret_cast<const char*>(bytes_.data() + offset), length};
  }

  std::span<const unsigned char> bytes_;
  bool swapped_ = false;
};

const Catalog* CatalogNamed(std::string_view language) {
  for (const Catalog& catalog : Catalogs())
    if (catalog.language == language) return &catalog;
  return nullptr;
}

}  // namespace

Messages Messages::ForLanguages(const std::vector<std::string>& languages) {
  for (const std::string& name : languages) {
    if (name == "C" || name == "POSIX") break;
    const std::string_view full = std::string_view(name).substr(0, name.find_first_of(".@"));
    const std::string_view base = full.substr(0, full.find('_'));
    for (const std::string_view tried : {full, base})
      if (const Catalog* catalog = CatalogNamed(tried)) return Messages(catalog);
  }
  return {};
}

std::string_view Messages::language() const {
  return catalog_ ? catalog_->language : std::string_view();
}

std::string_view Messages::text(std::string_view english) const {
  if (!catalog_ || english.empty()) return english;
  const std::optional<std::string_view> found = CompiledCatalog(catalog_->bytes).find(english);
  return found ? found->substr(0, found->find('\0')) : english;
}

std::string_view Messages::plural(std::string_view one, std::string_view other, unsigned long long n) const {
  const std::optional<std::string_view> found =
      catalog_ ? CompiledCatalog(catalog_->bytes).find(one) : std::nullopt;
  if (!found) return n == 1 ? one : other;
  std::string_view forms = *found;
  for (unsigned form = PluralForm(catalog_->language, n); form > 0; --form) {
    const std::size_t end = forms.find('\0');
    if (end == std::string_view::npos) return n == 1 ? one : other;  // a form missing from the catalog
    forms.remove_prefix(end + 1);
  }
  return forms.substr(0, forms.find('\0'));
}

std::vector<std::string> GettextLanguages(const char* messagesLocale, const char* languageVariable) {
  const std::string_view locale = messagesLocale ? messagesLocale : "C";
  if (locale == "C" || locale == "POSIX") return {};
  if (!languageVariable || !*languageVariable) return {std::string(locale)};
  std::vector<std::string> languages;
  std::string_view list = languageVariable;
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    if (colon != 0) languages.emplace_back(list.substr(0, colon));
    if (colon == std::string_view::npos) break;
    list.remove_prefix(colon + 1);
  }
  return languages;
}

}  // namespace translations
