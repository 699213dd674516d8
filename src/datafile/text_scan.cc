#include "datafile/text_scan.h"

#include <cmath>
#include <system_error>

#include "numchars/number_chars.h"

namespace text_scan {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && lower_ascii(a) == lower_ascii(b);
}

std::string_view without_bom(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text;
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool leading_number(std::string_view s, double& value, std::size_t& used, bool decimal_comma) {
  // Find the extent of the number by its grammar first, so that from_chars
  // (which would also take "inf", "nan" and hexadecimal forms) sees only a
  // plain decimal one.
  std::size_t i = 0;
  std::string copy;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t digits_from = i;
  while (i < s.size() && is_digit(s[i])) ++i;
  std::size_t mantissa_digits = i - digits_from;
  const char point = decimal_comma ? ',' : '.';
  if (i < s.size() && s[i] == point) {
    const std::size_t after = i + 1;
    std::size_t j = after;
    while (j < s.size() && is_digit(s[j])) ++j;
    if (mantissa_digits > 0 || j > after) {
      mantissa_digits += j - after;
      i = j;
    }
  }
  if (mantissa_digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    const std::size_t exp_from = j;
    while (j < s.size() && is_digit(s[j])) ++j;
    if (j > exp_from) i = j;
  }
  copy.assign(s.substr(0, i));
  if (!copy.empty() && copy.front() == '+') copy.erase(0, 1);
  if (decimal_comma)
    for (char& c : copy)
      if (c == ',') c = '.';
  double v = 0;
  const auto r = numchars::from_chars(copy.data(), copy.data() + copy.size(), v);
  if (r.ec != std::errc() || r.ptr != copy.data() + copy.size() || !std::isfinite(v)) return false;
  value = v;
  used = i;
  return true;
}

bool whole_number(std::string_view s, double& value, bool decimal_comma) {
  s = trim(s);
  std::size_t used = 0;
  double v = 0;
  if (!leading_number(s, v, used, decimal_comma) || used != s.size()) return false;
  value = v;
  return true;
}

bool LineWalker::next(std::string_view& line) {
  if (pos >= text.size()) return false;
  std::size_t end = pos;
  while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
  line = text.substr(pos, end - pos);
  if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
    pos = end + 2;
  else
    pos = end + 1;
  ++number;
  return true;
}

}  // namespace text_scan
