// The C library's stand-in for floating-point <charconv>
// (numchars::c_from_chars and c_to_chars) against the C++ library's own,
// which the native build uses: the same end, the same error and the same
// value bits or text bytes, for chosen texts and values and for a
// deterministic sweep of random doubles and random decimal texts.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "numchars/c_number_chars.h"

namespace {

constexpr std::chars_format kParseFormats[] = {
    std::chars_format::general, std::chars_format::scientific, std::chars_format::fixed};

const char* format_name(std::chars_format fmt) {
  switch (fmt) {
    case std::chars_format::general: return "general";
    case std::chars_format::scientific: return "scientific";
    case std::chars_format::fixed: return "fixed";
    case std::chars_format::hex: return "hex";
  }
  return "?";
}

std::uint64_t bits_of(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

double from_bits(std::uint64_t b) {
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

// What a parse leaves in its value when it sets none.
constexpr double kUntouched = 12345.678;

// Reads `text` both ways; false (reported) when the end, the error or the
// value's bits differ.
bool same_parse(std::string_view text, std::chars_format fmt) {
  const char* first = text.data();
  const char* last = first + text.size();
  double want = kUntouched;
  double got = kUntouched;
  const std::from_chars_result w = std::from_chars(first, last, want, fmt);
  const std::from_chars_result g = numchars::c_from_chars(first, last, got, fmt);
  if (w.ptr == g.ptr && w.ec == g.ec && bits_of(want) == bits_of(got)) return true;
  ADD_FAILURE() << '"' << text << "\" as " << format_name(fmt) << ": std ends at "
                << w.ptr - first << ", error " << static_cast<int>(w.ec) << ", bits " << std::hex
                << bits_of(want) << std::dec << "; C ends at " << g.ptr - first << ", error "
                << static_cast<int>(g.ec) << ", bits " << std::hex << bits_of(got);
  return false;
}

// A way of writing a double: the shortest text, or a format with a
// precision.
struct Form {
  bool shortest = false;
  std::chars_format fmt = std::chars_format::general;
  int precision = 0;
};

std::to_chars_result write(bool c_library, char* first, char* last, double v, Form form) {
  if (form.shortest)
    return c_library ? numchars::c_to_chars(first, last, v) : std::to_chars(first, last, v);
  return c_library ? numchars::c_to_chars(first, last, v, form.fmt, form.precision)
                   : std::to_chars(first, last, v, form.fmt, form.precision);
}

std::string form_name(Form form) {
  if (form.shortest) return "shortest";
  return std::string(format_name(form.fmt)) + " " + std::to_string(form.precision);
}

// Writes `v` both ways, with room to spare and with one byte too few; false
// (reported) when the ends, the errors or the bytes differ. `text` gets
// the C++ library's text.
bool same_text(double v, Form form, std::string& text) {
  constexpr std::size_t kRoom = 1200;
  char want[kRoom];
  char got[kRoom];
  const std::to_chars_result w = write(false, want, want + kRoom, v, form);
  const std::to_chars_result g = write(true, got, got + kRoom, v, form);
  text.assign(want, w.ptr);
  const std::size_t n = static_cast<std::size_t>(w.ptr - want);
  bool ok = w.ec == g.ec && g.ptr - got == w.ptr - want && std::memcmp(want, got, n) == 0;
  if (ok && n > 0) {
    // One byte short: both refuse, at the end of the room.
    const std::to_chars_result ws = write(false, want, want + n - 1, v, form);
    const std::to_chars_result gs = write(true, got, got + n - 1, v, form);
    ok = ws.ec == gs.ec && ws.ptr - want == gs.ptr - got;
  }
  if (!ok) {
    ADD_FAILURE() << "bits " << std::hex << bits_of(v) << std::dec << " (" << v << ") "
                  << form_name(form) << ": std \"" << text << "\", C \""
                  << std::string(got, g.ec == std::errc() ? g.ptr : got) << '"';
  }
  return ok;
}

// Every way the programs write a double, for one value, and each text read
// back in the formats that take it. False after the first difference.
bool agrees_everywhere(double v, int precision) {
  std::string text;
  if (!same_text(v, Form{true}, text) || !same_parse(text, std::chars_format::general))
    return false;
  const Form fixed{false, std::chars_format::fixed, precision};
  if (!same_text(v, fixed, text) || !same_parse(text, std::chars_format::fixed) ||
      !same_parse(text, std::chars_format::general))
    return false;
  const Form scientific{false, std::chars_format::scientific, precision};
  if (!same_text(v, scientific, text) || !same_parse(text, std::chars_format::scientific) ||
      !same_parse(text, std::chars_format::general))
    return false;
  const Form general{false, std::chars_format::general, precision};
  return same_text(v, general, text) && same_parse(text, std::chars_format::general);
}

TEST(CNumberChars, ParsesChosenTextsAsTheCppLibrary) {
  const char* const kTexts[] = {
      // The shapes the programs read.
      "0.38", "1E-3", "60.0473594", "-0", "0", "12", "-7.25", "1e5", "2.5E+02", "3e-07", ".5",
      "5.", "00012", "0.000", "1.e5", "-.5e-3",
      // No match: a plus, a blank, a point alone, hexadecimal.
      "+1", " 1", "", "-", ".", "-.", ".e1", "e5", "+inf", "--1", "0x10", "0X1p3",
      // An exponent that is incomplete, or not wanted.
      "1e", "1e+", "1e-", "1E+x", "1e+5x", "7.5e3.2",
      // Past a double's range, into the subnormals, and under them.
      "1e400", "-1e400", "1e-400", "-1e-400", "1.7976931348623157e308",
      "1.7976931348623158e308", "1.7976931348623159e308", "4.9e-324", "-4.9e-324", "3e-324",
      "2.4703282292062328e-324", "2.4703282292062327e-324", "2e-324", "1e-310",
      "2.2250738585072011e-308", "2.2250738585072014e-308", "0e999999999999",
      "0.0000e-99999999999999999999", "1e99999999999999999999", "1e-99999999999999999999",
      "18446744073709551616e-20000000000000000000",
      // Halfway cases and more digits than a double holds.
      "9007199254740993", "9007199254740993.0000000000000000000001",
      "0.1000000000000000055511151231257827",
      "1234567890123456789012345678901234567890e-20",
      "0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
      "0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
      "000000000000000000001e200",
      // The words, in any case, with and without their tails.
      "inf", "-inf", "INF", "Infinity", "-INFINITY", "infin", "infinityx", "in", "nan", "-nan",
      "NaN", "nan(123)", "-nan(abc_XYZ9)", "nan()", "nan(1", "nan(a-b)", "nanx", "na", "-i"};
  for (const char* text : kTexts)
    for (std::chars_format fmt : kParseFormats) same_parse(text, fmt);
}

TEST(CNumberChars, WritesChosenValuesAsTheCppLibrary) {
  const double kValues[] = {
      0.0, -0.0, 0.38, 60.0473594, -7.25, 0.5, 1.5, 2.5, 0.125, 9.5, 1e-3, 1e-4, 1e15, 1e16,
      1e21, 1e22, 1e23, 123456789012345678.0, 0x1p60, 12300000000000001048576.0, 0x1p-1074,
      0x1p-1022, 0x1.fffffffffffffp-1023, 0x1.fffffffffffffp+1023, 1.0 / 3, 2.0 / 3, 100.0,
      299792458.0, std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
      -std::numeric_limits<double>::quiet_NaN()};
  for (double v : kValues) {
    for (int precision :
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, -1, 30, 400})
      if (!agrees_everywhere(v, precision)) break;
  }
}

// At a power of two the doubles below lie twice as close as those above,
// which is where the nearest decimal of a length can fall short while the
// next one above reads back.
TEST(CNumberChars, WritesEveryPowerOfTwoAsTheCppLibrary) {
  int faults = 0;
  for (int e = -1074; e <= 1023 && faults < 10; ++e)
    if (!agrees_everywhere(std::ldexp(1.0, e), (e + 1074) % 18)) ++faults;
}

// Random bit patterns: every exponent, subnormals, infinities and
// not-a-numbers included.
// The figures of a page: a few decimals of values well inside the range,
// written by exact integer arithmetic; binary fractions make exact ties,
// which round to even.
TEST(CNumberChars, WritesFixedFiguresAsTheCppLibrary) {
  std::mt19937_64 random(14122026);
  int faults = 0;
  const double scales[] = {1, 0.5, 0.125, 1.0 / 64, 1.0 / 1024, 1.0 / (1 << 20), 1e-3, 0.1, 1e-7};
  for (int i = 0; i < 60000 && faults < 10; ++i) {
    const double k = static_cast<double>(static_cast<std::int64_t>(random() % 4000001) - 2000000);
    const double v = k * scales[i % std::size(scales)];
    std::string text;
    if (!same_text(v, Form{false, std::chars_format::fixed, i % 8}, text)) ++faults;
  }
  // The edges of the exact path: about 2^40, values that round up to a
  // new digit, zeros of both signs, the smallest numbers.
  for (double v : {1099511627775.995, 1099511627776.0, 1099511627776.5, -1099511627775.5, 9.9999995,
                   0.9999999, 999999.9999995, 0.0, -0.0, -0.004, 5e-324, -5e-324, 2.2250738585072014e-308})
    for (int precision = 0; precision <= 7; ++precision) {
      std::string text;
      same_text(v, Form{false, std::chars_format::fixed, precision}, text);
    }
}

TEST(CNumberCharsSlow, WritesRandomDoublesAsTheCppLibrary) {
  std::mt19937_64 random(20261214);
  int faults = 0;
  for (int i = 0; i < 200000 && faults < 10; ++i) {
    const double v = from_bits(random());
    if (!agrees_everywhere(v, i % 18)) ++faults;
  }
}

// Random decimal texts of a few digits, as a person or a file gives them,
// read in each format, then their values written and read back.
TEST(CNumberCharsSlow, ReadsAndWritesRandomDecimalsAsTheCppLibrary) {
  std::mt19937_64 random(1214);
  const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  int faults = 0;
  for (int i = 0; i < 150000 && faults < 10; ++i) {
    std::string text;
    if (below(4) == 0) text += '-';
    const int digits = 1 + below(12);
    const int point = below(digits + 2) - 1;  // -1: none
    for (int d = 0; d < digits; ++d) {
      if (d == point) text += '.';
      text += static_cast<char>('0' + below(10));
    }
    if (point == digits) text += '.';
    switch (below(4)) {
      case 0: break;
      case 1: text += (below(2) ? "e" : "E") + std::to_string(below(61) - 30); break;
      case 2: text += "e+" + std::to_string(below(20)); break;
      case 3: text += "e" + std::to_string(below(700) - 350); break;
    }
    bool ok = true;
    for (std::chars_format fmt : kParseFormats) ok = same_parse(text, fmt) && ok;
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    if (!ok || !agrees_everywhere(v, below(18))) ++faults;
  }
}

}  // namespace
