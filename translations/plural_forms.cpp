#include "translations/plural_forms.h"

#include <iterator>

namespace translations {
namespace {

enum class Rule {
  OneAndOther,      // 1; the rest
  ZeroOneAndOther,  // 0 and 1; the rest
  Polish,           // 1; 2-4 but 12-14 (22, 103); the rest
  EastSlavic,       // 1 but 11 (21, 101); 2-4 but 12-14; the rest
  One,              // one form for every count
};

struct LanguageRule {
  std::string_view language;
  Rule rule;
};

constexpr LanguageRule kRules[] = {
    {"de", Rule::OneAndOther}, {"es", Rule::OneAndOther},     {"it", Rule::OneAndOther},
    {"nl", Rule::OneAndOther}, {"fr", Rule::ZeroOneAndOther}, {"pt_BR", Rule::ZeroOneAndOther},
    {"pl", Rule::Polish},      {"ru", Rule::EastSlavic},      {"ja", Rule::One},
    {"zh_CN", Rule::One},
};

Rule RuleOf(std::string_view language) {
  for (const LanguageRule& entry : kRules)
    if (entry.language == language) return entry.rule;
  return Rule::OneAndOther;
}

bool IsFew(unsigned long long n) {
  return n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20);
}

}  // namespace

unsigned PluralForm(std::string_view language, unsigned long long n) {
  switch (RuleOf(language)) {
    case Rule::OneAndOther:
      return n == 1 ? 0 : 1;
    case Rule::ZeroOneAndOther:
      return n > 1 ? 1 : 0;
    case Rule::Polish:
      return n == 1 ? 0 : IsFew(n) ? 1 : 2;
    case Rule::EastSlavic:
      return n % 10 == 1 && n % 100 != 11 ? 0 : IsFew(n) ? 1 : 2;
    case Rule::One:
      return 0;
  }
  return 0;
}

unsigned PluralFormCount(std::string_view language) {
  switch (RuleOf(language)) {
    case Rule::Polish:
    case Rule::EastSlavic:
      return 3;
    case Rule::One:
      return 1;
    default:
      return 2;
  }
}

}  // namespace translations
