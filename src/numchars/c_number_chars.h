// Floating-point numbers to and from text with the C library alone: the
// contracts of numchars::from_chars and to_chars (number_chars.h), kept
// byte for byte by strtod and snprintf behind an exact reading of the
// grammar std::from_chars takes and of the layout std::to_chars writes.
// The programs never call setlocale, so the C library works in the "C"
// locale: a point as the decimal mark.
#pragma once

#include <charconv>

namespace numchars {

std::from_chars_result c_from_chars(const char* first, const char* last, double& v,
                                    std::chars_format fmt = std::chars_format::general);

std::to_chars_result c_to_chars(char* first, char* last, double v);

std::to_chars_result c_to_chars(char* first, char* last, double v, std::chars_format fmt,
                                int precision);

}  // namespace numchars
