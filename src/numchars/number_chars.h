// Floating-point numbers to and from text, as std::to_chars and
// std::from_chars write and read them: a point as the decimal mark, never
// the locale, the same characters and the same results.
//
// The C++ library of some compilers has only the integer forms of
// <charconv>; these functions stand for the floating-point ones, and the
// build chooses what is behind them:
//   number_chars.cc    the C++ library's own (g++ and MinGW-w64, whose
//                      libstdc++ has them);
//   number_chars_c.cc  numchars::c_from_chars and c_to_chars
//                      (c_number_chars.h: the C library's strtod and
//                      snprintf behind an exact reading of the grammar),
//                      for a C++ library without them (emscripten's em++).
// Exactly one of the two goes into a program. c_number_chars.cc is built
// in every build, so that the tests compare it with the C++ library.
// The integer forms of <charconv> are the C++ library's everywhere.
#pragma once

#include <charconv>

namespace numchars {

// As std::from_chars: an optional '-' (no '+', no blanks), then "inf",
// "infinity", "nan" or "nan(letters, digits, _)" in any case, or decimal
// digits with an optional point and at least one digit, and an exponent
// ('e' or 'E', an optional sign, digits) as `fmt` asks: optional for
// general (an incomplete one is not part of the number), required for
// scientific, none for fixed. `fmt` is general, scientific or fixed (no
// hexadecimal). `ptr` is the end of the longest match; with no match it is
// `first` and `ec` is invalid_argument; a finite text whose value is beyond
// a double's range, or whose non-zero digits round to zero, gives
// result_out_of_range and leaves `v` as it was.
std::from_chars_result from_chars(const char* first, const char* last, double& v,
                                  std::chars_format fmt = std::chars_format::general);

// As std::to_chars(first, last, v): the fewest significant digits that
// read back as exactly `v`, in fixed or scientific notation, whichever is
// shorter (fixed when they are as long). "inf", "-inf", "nan", "-nan",
// "-0" as they are. A range too short gives {last, value_too_large}.
std::to_chars_result to_chars(char* first, char* last, double v);

// As std::to_chars(first, last, v, fmt, precision): as printf's "%.*f"
// (fixed), "%.*e" (scientific) or "%.*g" (general) with `precision`; a
// negative precision is 6. `fmt` is one of those three (no hexadecimal).
std::to_chars_result to_chars(char* first, char* last, double v, std::chars_format fmt,
                              int precision);

}  // namespace numchars
