#include "timekeeping/counter_text.h"

#include <cfenv>
#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace timekeeping {

double ReadCount(const forms::Label& display) {
  return std::strtod(display.text().c_str(), nullptr);
}

void WriteCount(forms::Label& display, double count) {
  char digits[32];  // enough for any double in fixed notation up to 1e30
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, count, std::chars_format::fixed, 0);
  if (error != std::errc{}) throw std::overflow_error("count too large to display");
  display.setText(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

double NextCount(double count) {
  std::feclearexcept(FE_ALL_EXCEPT);
  const double next = count + 1;
  if (std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW)) throw std::overflow_error("count overflow");
  return next;
}

}  // namespace timekeeping
