#include "timekeeping/counter_text.h"

#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace timekeeping {

double ReadCount(const forms::Label& display) {
  // A count the program wrote is a few plain digits: read as a whole number, as strtod would read it, without
  // strtod's locale and its tables on every tick. Up to 15 digits every such number is a double exactly.
  const std::string& text = display.text();
  constexpr std::size_t kExactDigits = 15;
  std::uint64_t whole = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
  if (error == std::errc{} && end == text.data() + text.size() && text.size() <= kExactDigits)
    return static_cast<double>(whole);
  return std::strtod(text.c_str(), nullptr);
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
