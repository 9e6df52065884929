#include "harness/program_message.h"

#include <algorithm>

#include "product.h"

namespace desktop {

bool IsOneMessageLine(const std::string& said) {
  const std::string prefix = STOPWATCH_PROGRAM_NAME ": ";
  return said.size() > prefix.size() + 1 && said.starts_with(prefix) && said.back() == '\n' &&
         std::count(said.begin(), said.end(), '\n') == 1;
}

std::string LastLine(const std::string& said) {
  const std::size_t before = said.rfind('\n', said.size() >= 2 ? said.size() - 2 : 0);
  return said.substr(before == std::string::npos ? 0 : before + 1);
}

}  // namespace desktop
