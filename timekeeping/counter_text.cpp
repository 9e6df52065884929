#include "timekeeping/counter_text.h"

#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace timekeeping {

double ReadCount(const forms::Label& display) {
  return std::strtod(display.text().c_str(), nullptr);
}

void WriteCount(forms::Label& display, double count) {
  char digits[32];  // enough for any double in fixed notation up to 1e30
  // A count is a whole number: written as one, the same digits come without the floating-point formatter,
  // whose tables would otherwise be brought into memory by the first tick.
  constexpr double kExactWholeNumbers = 9007199254740992.0;  // 2^53
  const bool whole = !std::signbit(count) && count < kExactWholeNumbers && std::trunc(count) == count;
  const auto [end, error] =
      whole ? std::to_chars(digits, digits + sizeof digits, static_cast<std::uint64_t>(count))
            : std::to_chars(digits, digits + sizeof digits, count, std::chars_format::fixed, 0);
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
