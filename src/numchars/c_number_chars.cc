#include "numchars/c_number_chars.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace numchars {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_alnum_or_underscore(char c) {
  return is_digit(c) || (lower(c) >= 'a' && lower(c) <= 'z') || c == '_';
}

bool allows(std::chars_format fmt, std::chars_format part) {
  return (static_cast<unsigned>(fmt) & static_cast<unsigned>(part)) != 0;
}

// Whether [p, last) begins with `word` (lower case), in any case.
bool begins_with(const char* p, const char* last, const char* word) {
  for (; *word != '\0'; ++p, ++word)
    if (p == last || lower(*p) != *word) return false;
  return true;
}

// The end of "inf", "infinity", "nan" or "nan(...)" at `p`, or nullptr;
// `nan` says which. A "nan(" without its ')' after letters, digits and
// underscores is the word "nan" alone.
const char* word_end(const char* p, const char* last, bool& nan) {
  if (begins_with(p, last, "inf")) {
    nan = false;
    return begins_with(p, last, "infinity") ? p + 8 : p + 3;
  }
  if (!begins_with(p, last, "nan")) return nullptr;
  nan = true;
  const char* end = p + 3;
  if (end == last || *end != '(') return end;
  const char* q = end + 1;
  while (q != last && is_alnum_or_underscore(*q)) ++q;
  return q != last && *q == ')' ? q + 1 : end;
}

// strtod of [first, last), a plain decimal number the grammar has already
// matched in full (strtod itself would also take blanks, a '+', words and
// hexadecimal), copied to end in a NUL.
double c_strtod(const char* first, const char* last) {
  const std::size_t n = static_cast<std::size_t>(last - first);
  char small[128];
  std::string large;
  char* text = small;
  if (n < sizeof small) {
    std::memcpy(small, first, n);
    small[n] = '\0';
  } else {
    large.assign(first, n);
    text = large.data();
  }
  return std::strtod(text, nullptr);
}

std::to_chars_result put(char* first, char* last, const char* text, std::size_t n) {
  if (n > static_cast<std::size_t>(last - first)) return {last, std::errc::value_too_large};
  std::memcpy(first, text, n);
  return {first + n, std::errc()};
}

// An infinity or a not-a-number, as std::to_chars writes them whatever the
// format.
std::to_chars_result put_non_finite(char* first, char* last, double v) {
  const char* text = std::isnan(v) ? (std::signbit(v) ? "-nan" : "nan") : (v < 0 ? "-inf" : "inf");
  return put(first, last, text, std::strlen(text));
}

// snprintf of `v` with `format` ("%.*f", "%.*e", "%.*g") and `precision`.
std::to_chars_result put_printf(char* first, char* last, const char* format, int precision,
                                double v) {
  char small[512];
  const int n = std::snprintf(small, sizeof small, format, precision, v);
  if (n < 0) return {last, std::errc::value_too_large};
  if (static_cast<std::size_t>(n) < sizeof small)
    return put(first, last, small, static_cast<std::size_t>(n));
  std::string large(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(large.data(), large.size(), format, precision, v);
  return put(first, last, large.data(), static_cast<std::size_t>(n));
}

// Fixed notation with at most 6 decimals by exact integer arithmetic, for
// the values a page is made of (a picture's coordinates, a table's
// figures), which printf spends most of its time on. v = m 2^e exactly,
// so v 10^p = m 5^p 2^(e+p): m 5^p fits in 67 bits; shifted right, what
// falls off decides the rounding, to nearest with ties to even as printf
// rounds. False when the result would not fit 64 bits (printf does it).
bool put_fixed_exact(char* first, char* last, double v, int precision, std::to_chars_result& r) {
  if (precision > 6) return false;
  int e = 0;
  const double fraction = std::frexp(std::fabs(v), &e);  // |v| = fraction 2^e, fraction in [0.5, 1)
  if (e > 40) return false;
  using Wide = unsigned __int128;
  // m = fraction 2^53, an integer; |v| = m 2^(e-53).
  const Wide m = static_cast<Wide>(static_cast<std::uint64_t>(std::ldexp(fraction, 53)));
  std::uint64_t five = 1;
  for (int i = 0; i < precision; ++i) five *= 5;
  Wide n = m * five;
  const int shift = e - 53 + precision;
  std::uint64_t q = 0;
  if (shift >= 0) {
    n <<= shift;  // |v| < 2^40, so under 2^(40+20): no overflow
    q = static_cast<std::uint64_t>(n);
  } else if (shift > -120) {
    const Wide kept = n >> -shift;
    const Wide rest = n - (kept << -shift);
    const Wide half = static_cast<Wide>(1) << (-shift - 1);
    q = static_cast<std::uint64_t>(kept);
    if (rest > half || (rest == half && (q & 1) != 0)) ++q;
  }
  // The digits, with the point `precision` places from the right.
  char text[48];
  char* p = text + sizeof text;
  for (int i = 0; i < precision; ++i) {
    *--p = static_cast<char>('0' + q % 10);
    q /= 10;
  }
  if (precision > 0) *--p = '.';
  do {
    *--p = static_cast<char>('0' + q % 10);
    q /= 10;
  } while (q != 0);
  if (std::signbit(v)) *--p = '-';
  r = put(first, last, p, static_cast<std::size_t>(text + sizeof text - p));
  return true;
}

// A decimal of `n` significant digits, d.ddd times 10^exponent.
struct Decimal {
  char digits[17];
  int n = 0;
  int exponent = 0;
};

// `x` (finite, above zero) rounded to `n` significant digits (1 to 17) as
// printf rounds: to the nearest, from the exact binary value.
Decimal rounded(double x, int n) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*e", n - 1, x);
  Decimal d;
  d.n = n;
  d.digits[0] = text[0];
  std::memcpy(d.digits + 1, text + 2, static_cast<std::size_t>(n - 1));
  d.exponent = std::atoi(std::strchr(text, 'e') + 1);
  return d;
}

// The next decimal of as many digits above `d`.
Decimal next_up(Decimal d) {
  int i = d.n - 1;
  while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
  if (i >= 0) {
    ++d.digits[i];
  } else {
    d.digits[0] = '1';
    ++d.exponent;
  }
  return d;
}

double value_of(const Decimal& d) {
  char text[40];
  char* p = text;
  *p++ = d.digits[0];
  *p++ = '.';
  std::memcpy(p, d.digits + 1, static_cast<std::size_t>(d.n - 1));
  p += d.n - 1;
  std::snprintf(p, static_cast<std::size_t>(text + sizeof text - p), "e%d", d.exponent);
  return std::strtod(text, nullptr);
}

// Whether some decimal of `n` significant digits reads back as `x`; the
// nearest such into `out`. The nearest of all n-digit decimals is the one
// to try, but for one case: at a power of two the doubles below lie twice
// as close as those above, so the nearest may fall short below while the
// next one above still reads back.
bool reads_back(double x, int n, Decimal& out) {
  Decimal d = rounded(x, n);
  const double back = value_of(d);
  if (back == x) {
    out = d;
    return true;
  }
  if (back > x) return false;
  d = next_up(d);
  if (value_of(d) != x) return false;
  out = d;
  return true;
}

// The shortest decimal that reads back as `x` (finite, above zero). A
// decimal of n digits is one of n + 1 digits too, so the lengths that read
// back are all those from the shortest on (17 always does): halving finds
// it.
Decimal shortest(double x) {
  int lo = 1;
  int hi = 17;
  Decimal d;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (reads_back(x, mid, d))
      hi = mid;
    else
      lo = mid + 1;
  }
  reads_back(x, lo, d);
  while (d.n > 1 && d.digits[d.n - 1] == '0') --d.n;
  return d;
}

}  // namespace

std::from_chars_result c_from_chars(const char* first, const char* last, double& v,
                                    std::chars_format fmt) {
  const char* p = first;
  const bool minus = p != last && *p == '-';
  if (minus) ++p;
  bool nan = false;
  if (const char* end = word_end(p, last, nan)) {
    const double magnitude = nan ? std::numeric_limits<double>::quiet_NaN()
                                 : std::numeric_limits<double>::infinity();
    v = minus ? -magnitude : magnitude;
    return {end, std::errc()};
  }
  const char* const number = p;
  bool non_zero = false;
  std::size_t digits = 0;
  for (; p != last && is_digit(*p); ++p, ++digits) non_zero = non_zero || *p != '0';
  if (p != last && *p == '.') {
    for (++p; p != last && is_digit(*p); ++p, ++digits) non_zero = non_zero || *p != '0';
  }
  if (digits == 0) return {first, std::errc::invalid_argument};
  const bool exponent_allowed = allows(fmt, std::chars_format::scientific);
  const bool exponent_optional = allows(fmt, std::chars_format::fixed);
  bool exponent = false;
  if (exponent_allowed && p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && is_digit(*q)) {
      while (q != last && is_digit(*q)) ++q;
      p = q;
      exponent = true;
    }
  }
  if (exponent_allowed && !exponent_optional && !exponent)
    return {first, std::errc::invalid_argument};
  const double magnitude = c_strtod(number, p);
  if (std::isinf(magnitude) || (magnitude == 0 && non_zero))
    return {p, std::errc::result_out_of_range};
  v = minus ? -magnitude : magnitude;
  return {p, std::errc()};
}

std::to_chars_result c_to_chars(char* first, char* last, double v) {
  if (!std::isfinite(v)) return put_non_finite(first, last, v);
  const bool minus = std::signbit(v);
  if (v == 0) return minus ? put(first, last, "-0", 2) : put(first, last, "0", 1);
  const double x = std::fabs(v);
  const Decimal d = shortest(x);
  const int e = d.exponent;
  const int exponent_digits = e >= 100 || e <= -100 ? 3 : 2;
  const int scientific_length = d.n + (d.n > 1 ? 1 : 0) + 2 + exponent_digits;
  const int fixed_length = e >= d.n - 1 ? e + 1 : e >= 0 ? d.n + 1 : d.n + 1 - e;
  // A whole number in fixed notation is written as printf writes it: its
  // exact digits, which past the shortest ones need not be zeros.
  if (fixed_length <= scientific_length && e >= d.n - 1)
    return put_printf(first, last, "%.*f", 0, v);
  char text[32];
  char* p = text;
  if (minus) *p++ = '-';
  if (fixed_length <= scientific_length) {
    if (e >= 0) {
      std::memcpy(p, d.digits, static_cast<std::size_t>(e + 1));
      p += e + 1;
      *p++ = '.';
      std::memcpy(p, d.digits + e + 1, static_cast<std::size_t>(d.n - e - 1));
      p += d.n - e - 1;
    } else {
      *p++ = '0';
      *p++ = '.';
      std::memset(p, '0', static_cast<std::size_t>(-e - 1));
      p += -e - 1;
      std::memcpy(p, d.digits, static_cast<std::size_t>(d.n));
      p += d.n;
    }
  } else {
    *p++ = d.digits[0];
    if (d.n > 1) {
      *p++ = '.';
      std::memcpy(p, d.digits + 1, static_cast<std::size_t>(d.n - 1));
      p += d.n - 1;
    }
    p += std::snprintf(p, static_cast<std::size_t>(text + sizeof text - p), "e%c%02d",
                       e < 0 ? '-' : '+', e < 0 ? -e : e);
  }
  return put(first, last, text, static_cast<std::size_t>(p - text));
}

std::to_chars_result c_to_chars(char* first, char* last, double v, std::chars_format fmt,
                                int precision) {
  if (!std::isfinite(v)) return put_non_finite(first, last, v);
  if (precision < 0) precision = 6;
  switch (fmt) {
    case std::chars_format::fixed: {
      std::to_chars_result r;
      if (put_fixed_exact(first, last, v, precision, r)) return r;
      return put_printf(first, last, "%.*f", precision, v);
    }
    case std::chars_format::scientific: return put_printf(first, last, "%.*e", precision, v);
    case std::chars_format::general: return put_printf(first, last, "%.*g", precision, v);
    case std::chars_format::hex: break;
  }
  return {first, std::errc::invalid_argument};
}

}  // namespace numchars
