#include "harness/program_message.h"

#include <algorithm>

#include "product.h"

namespace desktop {

bool IsOneMessageLine(const std::string& said) {
  const std::string prefix = STOPWATCH_PROGRAM_NAME ": ";
  return said.size() > prefix.size() + 1 && said.starts_with(prefix) && said.back() == '\n' &&
         std::count(said.begin(), said.end(), '\n') == 1;
}

}  // namespace desktop
