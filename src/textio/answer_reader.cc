#include "textio/answer_reader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "numchars/number_chars.h"
#include "textio/in_stream.h"

namespace {

constexpr int kMaxRetainedDigits = 40;
constexpr std::int64_t kMaxExponent = 99999999;

bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_blank(int c) { return c == ' ' || c == '\t'; }
bool is_exponent_letter(int c) { return c == 'D' || c == 'E' || c == 'd' || c == 'e'; }
bool is_quote(int c) { return c == '\'' || c == '"'; }
// Characters that end an unquoted value.
bool ends_value(int c) { return is_blank(c) || c == '\n' || c == ',' || c == '/'; }

int get(AnswerReader& a) { return in_get(*a.in); }
void unget(AnswerReader& a, int c) { in_unget(*a.in, c); }

AnswerOutcome end_of_input(AnswerReader& a) {
  if (a.in->error != 0) {
    a.fault = AnswerFault::read_error;
    return AnswerOutcome::malformed;
  }
  return AnswerOutcome::end_of_input;
}

// A malformed answer. With an error path the rest of the faulty line goes,
// unless the character that showed the fault was that line's end.
AnswerOutcome malformed(AnswerReader& a, AnswerFault fault, int revealing) {
  a.fault = fault;
  if (a.has_error_path && revealing != '\n' && revealing != kEnd) {
    for (int c = get(a); c != '\n' && c != kEnd; c = get(a)) {
    }
  }
  return AnswerOutcome::malformed;
}

const double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The decimal number 0.d1d2...dn * 10^(n + exponent), i.e. the digits as an
// integer times 10^exponent, rounded to the nearest double.
double decimal_to_double(const char* digits, int n, std::int64_t exponent) {
  if (n <= 15 && exponent >= -22 && exponent <= 22) {
    // Both the integer and the power of ten are exact doubles, so one
    // correctly rounded operation gives the nearest double.
    std::int64_t m = 0;
    for (int i = 0; i < n; ++i) m = m * 10 + (digits[i] - '0');
    double v = static_cast<double>(m);
    return exponent >= 0 ? v * kPowersOfTen[exponent] : v / kPowersOfTen[-exponent];
  }
  if (exponent + n > 400) return std::numeric_limits<double>::infinity();
  if (exponent + n < -400) return 0.0;
  char text[kMaxRetainedDigits + 16];
  std::memcpy(text, digits, static_cast<std::size_t>(n));
  char* end = text + n;
  *end++ = 'e';
  end = std::to_chars(end, text + sizeof text, exponent).ptr;
  double v = 0.0;
  auto [ptr, ec] = numchars::from_chars(text, end, v, std::chars_format::scientific);
  if (ec == std::errc::result_out_of_range) {
    return exponent + n > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return v;
}

// A number as scanned: its sign, its first significant digits and the power
// of ten that scales them (the digits read as a whole number, times
// 10^exponent).
struct ScannedNumber {
  bool negative = false;
  bool seen = false;    // any digit, zeros included
  bool beyond = false;  // digits past the retained ones
  bool point = false;
  char digits[kMaxRetainedDigits];
  int n = 0;
  std::int64_t exponent = 0;
};

// Reads the sign and the digits before and after a point; `c` is the first
// character and becomes the one after them. Leading zeros are not retained,
// so a zero is seen with no retained digit. Past kMaxRetainedDigits a whole
// digit only raises the power of ten and a fraction digit is dropped.
// Returns false at the point of an integer answer, `c` being that point.
bool scan_digits(AnswerReader& a, bool integer, int& c, ScannedNumber& m) {
  if (c == '+' || c == '-') {
    m.negative = c == '-';
    c = get(a);
  }
  while (c == '0') {
    m.seen = true;
    c = get(a);
  }
  for (; is_digit(c); c = get(a)) {
    m.seen = true;
    if (m.n < kMaxRetainedDigits) {
      m.digits[m.n++] = static_cast<char>(c);
    } else {
      ++m.exponent;
      m.beyond = true;
    }
  }
  if (c != '.') return true;
  if (integer) return false;
  m.point = true;
  for (c = get(a); is_digit(c); c = get(a)) {
    m.seen = true;
    if (m.n == 0 && c == '0') {
      --m.exponent;
    } else if (m.n < kMaxRetainedDigits) {
      m.digits[m.n++] = static_cast<char>(c);
      --m.exponent;
    } else {
      m.beyond = true;
    }
  }
  return true;
}

// The digits before "*" as a repetition count, into a.repeat: the retained
// digits of the mantissa, a decimal point being passed over ("2.5*" counts
// 25). A count has no minus sign, at least one retained digit (a zero
// leaves none), none beyond the retained ones, and fits in 32 bits. Returns
// false, a.repeat unchanged, for any other.
bool take_repeat_count(AnswerReader& a, const ScannedNumber& m) {
  if (m.negative || m.n == 0 || m.beyond) return false;
  std::int64_t count = 0;
  for (int i = 0; i < m.n; ++i) {
    count = count * 10 + (m.digits[i] - '0');
    if (count > std::numeric_limits<std::int32_t>::max()) return false;
  }
  a.repeat = static_cast<std::int32_t>(count);
  return true;
}

// A sign right after the digits starts an exponent as a letter does
// ("1.5-3" is 1.5E-3); a letter does only after a digit.
bool starts_exponent(int c, const ScannedNumber& m) {
  return c == '+' || c == '-' || (m.seen && is_exponent_letter(c));
}

// Reads the exponent field, from its letter or sign, and adds it to
// m.exponent; `c` becomes the character after it. An integer answer takes a
// sign but no letter. The field needs a digit and may not pass kMaxExponent;
// all its digits are read before that fault is told.
AnswerFault scan_exponent(AnswerReader& a, bool integer, int& c, ScannedNumber& m) {
  if (is_exponent_letter(c)) {
    if (integer) return AnswerFault::invalid_integer;
    c = get(a);
  }
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    c = get(a);
  }
  if (!is_digit(c)) return AnswerFault::exponent_field;
  std::int64_t e = 0;
  bool too_big = false;
  for (; is_digit(c); c = get(a)) {
    if (!too_big) {
      e = e * 10 + (c - '0');
      too_big = e > kMaxExponent;
    }
  }
  if (too_big) return AnswerFault::exponent_field;
  m.exponent += negative ? -e : e;
  return AnswerFault::none;
}

// A value without a digit is a null value (the variable keeps its value)
// when a comma or a slash follows it, or, after a count, a blank, a tab or a
// line end: "3* " is three null values. Anything else there, the end of the
// stream included ("3*" as the last bytes), is not a number.
AnswerOutcome null_value(AnswerReader& a, bool integer, int c, bool count_read) {
  bool is_null = c == ',' || c == '/' || (count_read && (is_blank(c) || c == '\n'));
  if (!is_null) {
    return malformed(a, integer ? AnswerFault::invalid_integer : AnswerFault::invalid_number, c);
  }
  unget(a, c);
  a.kind = AnswerReader::Value::null;
  return AnswerOutcome::ok;
}

// Stores the scanned number in a.number. Trailing zeros move into the power
// of ten, which keeps short numbers on decimal_to_double's exact path; no
// retained digit is a positive zero, whatever the sign. An integer answer
// must fit in 32 bits once truncated, as the variable will take it.
AnswerOutcome store_number(AnswerReader& a, bool integer, const ScannedNumber& m) {
  double value = 0.0;
  if (m.n > 0) {
    int n = m.n;
    std::int64_t exponent = m.exponent;
    while (m.digits[n - 1] == '0') {
      --n;
      ++exponent;
    }
    value = decimal_to_double(m.digits, n, exponent);
    if (m.negative) value = -value;
  }
  if (integer) {
    double whole = std::trunc(value);
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) {
      return malformed(a, AnswerFault::invalid_integer, kNothing);
    }
  }
  a.kind = AnswerReader::Value::number;
  a.number = value;
  return AnswerOutcome::ok;
}

// Reads a number into a.number (or leaves a null value): an optional
// repetition count "n*", then the digits and their exponent. Called with the
// first character of the value still unread.
AnswerOutcome read_number(AnswerReader& a, bool integer) {
  if (a.repeat > 0) return AnswerOutcome::ok;  // a repeated value, still due
  a.repeat = 1;
  ScannedNumber m;
  int c = get(a);
  if (!scan_digits(a, integer, c, m)) return malformed(a, AnswerFault::invalid_integer, c);
  const bool count_read = c == '*';
  if (count_read) {
    if (!take_repeat_count(a, m)) return malformed(a, AnswerFault::bad_repeat_count, c);
    m = ScannedNumber{};
    c = get(a);
    if (!scan_digits(a, integer, c, m)) return malformed(a, AnswerFault::invalid_integer, c);
  }
  if (starts_exponent(c, m)) {
    AnswerFault fault = scan_exponent(a, integer, c, m);
    if (fault != AnswerFault::none) return malformed(a, fault, c);
  }
  if (!m.seen) return null_value(a, integer, c, count_read);
  unget(a, c);
  return store_number(a, integer, m);
}

// Adds a character to the text value when it is among those kept; returns
// whether it was kept.
bool keep(AnswerReader& a, int c) {
  if (a.text.size() >= a.text_limit) return false;
  a.text.push_back(static_cast<char>(c));
  return true;
}

AnswerOutcome read_unquoted(AnswerReader& a, int c) {
  for (; c != kEnd && !ends_value(c); c = get(a)) {
    // Once the kept characters are there, the rest of the value is passed
    // over in bulk.
    if (!keep(a, c)) in_skip_plain(*a.in, " \t\n,/");
  }
  unget(a, c);
  a.kind = AnswerReader::Value::text;
  return AnswerOutcome::ok;
}

AnswerOutcome read_quoted(AnswerReader& a, int quote) {
  bool kept_backslash = false;  // the last character was a backslash, and kept
  for (;;) {
    int c = get(a);
    if (c == kEnd) return end_of_input(a);
    if (c == quote) {
      int next = get(a);
      if (next == quote) {
        keep(a, quote);
        kept_backslash = false;
        continue;
      }
      unget(a, next);
      a.kind = AnswerReader::Value::text;
      return AnswerOutcome::ok;
    }
    if (c == '\n') {
      // A line end inside quotes joins the lines; after a backslash it
      // stays, as a line end in the text.
      if (kept_backslash) a.text.back() = '\n';
      kept_backslash = false;
      continue;
    }
    kept_backslash = keep(a, c) && c == '\\';
    if (a.text.size() == a.text_limit) {
      // The rest of the text up to its quote or line end is passed over in
      // bulk; a kept backslash is then no longer right before a line end.
      const char stops[] = {static_cast<char>(quote), '\n'};
      if (in_skip_plain(*a.in, std::string_view(stops, 2)) > 0) kept_backslash = false;
    }
  }
}

// Reads a text into a.text (or leaves a null value).
AnswerOutcome read_text_value(AnswerReader& a) {
  if (a.repeat > 0) return AnswerOutcome::ok;
  a.text.clear();
  int c = get(a);
  if (is_digit(c)) {
    std::int64_t count = 0;
    for (; is_digit(c); c = get(a)) {
      keep(a, c);
      count = std::min<std::int64_t>(count * 10 + (c - '0'), std::int64_t{1} << 40);
    }
    if (c == '*' && count > 0) {
      if (count > std::numeric_limits<std::int32_t>::max()) {
        return malformed(a, AnswerFault::bad_repeat_count, c);
      }
      a.repeat = static_cast<std::int32_t>(count);
      a.text.clear();
      c = get(a);
      if (is_quote(c)) return read_quoted(a, c);
      // A count followed by a blank, a line end, a separator or the end of
      // the stream repeats a null value.
      if (ends_value(c) || c == kEnd) {
        unget(a, c);
        a.kind = AnswerReader::Value::null;
        return AnswerOutcome::ok;
      }
      return read_unquoted(a, c);
    }
    a.repeat = 1;
    if (c == '*') {  // "0*": not a count, part of the text
      keep(a, '*');
      return read_unquoted(a, get(a));
    }
    return read_unquoted(a, c);
  }
  a.repeat = 1;
  if (is_quote(c)) return read_quoted(a, c);
  return read_unquoted(a, c);
}

// The part of a variable's read common to every type: the stop flag, the
// end of the stream, the search for the value, the separator after it.
template <typename ReadValue, typename Store>
AnswerOutcome read_variable(AnswerReader& a, ReadValue read_value, Store store) {
  if (a.stopped) return AnswerOutcome::ok;
  // A failed read was reported when it happened; from then on the stream
  // has simply ended.
  if (a.in->ended) return AnswerOutcome::end_of_input;
  if (a.repeat == 0) {
    a.kind = AnswerReader::Value::null;
    for (;;) {
      int c = get(a);
      if (is_blank(c) || c == '\n') continue;
      if (c == ',') return AnswerOutcome::ok;  // a null value, used once
      if (c == '/') {
        a.stopped = true;
        return AnswerOutcome::ok;
      }
      if (c == kEnd) return end_of_input(a);
      unget(a, c);
      break;
    }
  }
  AnswerOutcome outcome = read_value();
  if (outcome != AnswerOutcome::ok) return outcome;
  int c = get(a);
  while (is_blank(c)) c = get(a);
  if (c != ',' || a.repeat > 1) unget(a, c);
  if (a.kind != AnswerReader::Value::null) store();
  if (a.repeat > 0) --a.repeat;
  return AnswerOutcome::ok;
}

}  // namespace

void begin_answer(AnswerReader& a, InStream& in, bool has_error_path) {
  a.in = &in;
  a.has_error_path = has_error_path;
  a.repeat = 0;
  a.stopped = false;
  a.kind = AnswerReader::Value::null;
  a.fault = AnswerFault::none;
}

AnswerOutcome read_real(AnswerReader& a, float& variable) {
  return read_variable(
      a, [&] { return read_number(a, false); },
      [&] { variable = static_cast<float>(a.number); });
}

AnswerOutcome read_integer(AnswerReader& a, std::int32_t& variable) {
  return read_variable(
      a, [&] { return read_number(a, true); },
      [&] { variable = static_cast<std::int32_t>(std::trunc(a.number)); });
}

AnswerOutcome read_text(AnswerReader& a, std::string& variable, std::size_t length) {
  a.text_limit = length;
  return read_variable(
      a, [&] { return read_text_value(a); },
      [&] {
        // A NUL ends the text.
        std::size_t n = std::min(std::strlen(a.text.c_str()), length);
        variable.assign(a.text, 0, n);
        variable.resize(length, ' ');
      });
}

AnswerOutcome end_answer(AnswerReader& a) {
  if (a.in->ended) return a.in->error != 0 ? end_of_input(a) : AnswerOutcome::ok;
  for (int c = get(a); c != '\n'; c = get(a)) {
    if (c == kEnd) return end_of_input(a);
  }
  return AnswerOutcome::ok;
}

const char* fault_words(AnswerFault fault) {
  switch (fault) {
    case AnswerFault::none: return "no fault";
    case AnswerFault::invalid_number: return "invalid number";
    case AnswerFault::invalid_integer: return "invalid integer";
    case AnswerFault::bad_repeat_count: return "bad repetition count";
    case AnswerFault::exponent_field: return "bad exponent field";
    case AnswerFault::read_error: return "read error";
  }
  return "fault";
}
