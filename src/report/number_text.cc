#include "report/number_text.h"

#include <cmath>
#include <system_error>

#include "numchars/number_chars.h"

std::string fixed_text(double v, int decimals) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char buf[400];
  auto [end, ec] = numchars::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return "nan";
  std::string s(buf, end);
  // A value that rounds to zero shows without its sign.
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string exact_text(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char buf[64];
  auto [end, ec] = numchars::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) return "nan";
  return std::string(buf, end);
}

std::string scientific_text(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char buf[64];
  auto [end, ec] = numchars::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 2);
  if (ec != std::errc()) return "nan";
  return std::string(buf, end);
}

std::string non_finite_text(double v) {
  if (std::isnan(v)) return "NAN";
  return v > 0 ? "INF" : "-INF";
}

std::string shown_text(double v, int decimals) {
  if (!std::isfinite(v)) return non_finite_text(v);
  const double a = std::fabs(v);
  if (a != 0 && (a >= 1e7 || a < std::pow(10.0, -decimals))) return scientific_text(v);
  return fixed_text(v, decimals);
}

std::string figure(double v, int decimals) {
  if (!std::isfinite(v)) return non_finite_text(v);
  if (std::abs(v) >= 1e9) return scientific_text(v);
  return fixed_text(v, decimals);
}

std::string short_figure(double v, int max_decimals) {
  const double a = std::abs(v);
  if (a > 0 && a < 0.5 * std::pow(10.0, -max_decimals)) return scientific_text(v);
  std::string s = figure(v, max_decimals);
  if (std::isfinite(v) && s.find('.') != std::string::npos && s.find('e') == std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s;
}
