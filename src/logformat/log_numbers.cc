#include "logformat/log_numbers.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

#include "numchars/number_chars.h"

namespace {

// An infinity or a not-a-number, sign included, as render_real spells it:
// the sign of an infinity goes before it as for any number; a not-a-number
// with its sign bit set has the sign and a point in its own text. "NAN."
// is taken as well: a not-a-number whose sign an editor took away.
std::optional<double> special_value(std::string_view s) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  if (s == "INF") return inf;
  if (s == "-INF") return -inf;
  if (s == "NAN" || s == "NAN.") return nan;
  if (s == "-NAN.") return std::copysign(nan, -1.0);
  return std::nullopt;
}

// Halfway between the largest float and 2^128: a double below it in
// magnitude rounds to a finite float.
constexpr double kFloatRangeEnd = 0x1.ffffffp+127;

}  // namespace

// Finite values are brought back to the 32-bit value they were written
// from (nine significant digits identify it), unless they lie outside the
// 32-bit range, which only an edited file can hold.
std::optional<double> parse_real(std::string_view s) {
  s = trim_blanks(s);
  if (std::optional<double> special = special_value(s)) return special;
  bool minus = false;
  if (!s.empty() && s.front() == '-') {
    minus = true;
    s.remove_prefix(1);
  }
  // Digits or a point come first: no second sign, and none of the words
  // from_chars would take for an infinity or a not-a-number.
  if (s.empty() || !((s.front() >= '0' && s.front() <= '9') || s.front() == '.')) {
    return std::nullopt;
  }
  double v = 0;
  const auto [end, ec] = numchars::from_chars(s.data(), s.data() + s.size(), v);
  if (end != s.data() + s.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // Beyond the range of a double, which only an edited file can hold: a
    // negative exponent makes it zero, anything else infinite.
    const std::size_t e = s.find_first_of("eE");
    const bool tiny = e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-';
    v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (ec != std::errc()) {
    return std::nullopt;
  }
  if (std::fabs(v) < kFloatRangeEnd) v = static_cast<float>(v);
  return minus ? -v : v;
}

std::optional<long long> parse_integer(std::string_view s) {
  s = trim_blanks(s);
  bool minus = false;
  if (!s.empty() && s.front() == '-') {
    minus = true;
    s.remove_prefix(1);
  }
  if (s.empty() || s.front() == '-' || s.front() == '+') return std::nullopt;
  unsigned long long magnitude = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
  if (end != s.data() + s.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    magnitude = std::numeric_limits<unsigned long long>::max();
  } else if (ec != std::errc()) {
    return std::nullopt;
  }
  constexpr unsigned long long largest = std::numeric_limits<long long>::max();
  if (!minus) return magnitude > largest ? LLONG_MAX : static_cast<long long>(magnitude);
  if (magnitude > largest) return LLONG_MIN;
  return -static_cast<long long>(magnitude);
}

std::string_view trim_blanks(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}
