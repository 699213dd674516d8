// Small pieces the readers of data files share: blanks, ASCII case, numbers
// without the locale, and lines with their numbers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text_scan {

bool is_blank(char c);                        // space, tab, CR, LF, FF, VT
std::string_view trim(std::string_view s);    // without the blanks at both ends
std::string lower_ascii(std::string_view s);  // A-Z to a-z, other bytes kept
bool equal_ignoring_case(std::string_view a, std::string_view b);  // ASCII letters only

// The text without a leading UTF-8 byte order mark.
std::string_view without_bom(std::string_view text);

// A finite decimal number at the start of s (optional sign, digits, point,
// exponent; no "inf" or "nan", no hexadecimal), as std::from_chars reads it
// whatever the locale. `used` is how many bytes it took. With
// decimal_comma a comma stands for the point. False when s does not start
// with one or it is not finite.
bool leading_number(std::string_view s, double& value, std::size_t& used,
                    bool decimal_comma = false);
// The whole of s (without blanks around it) is one such number.
bool whole_number(std::string_view s, double& value, bool decimal_comma = false);

// Walks the text line by line: LF, CR LF or a lone CR end a line; the last
// line may have no end.
struct LineWalker {
  std::string_view text;
  std::size_t pos = 0;
  int number = 0;  // 1-based number of the line last taken
  bool next(std::string_view& line);
};

}  // namespace text_scan
