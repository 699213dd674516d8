// The C++ library's own floating-point <charconv> (g++ and MinGW-w64): see
// number_chars.h for which build takes this file.
#include "numchars/number_chars.h"

namespace numchars {

std::from_chars_result from_chars(const char* first, const char* last, double& v,
                                  std::chars_format fmt) {
  return std::from_chars(first, last, v, fmt);
}

std::to_chars_result to_chars(char* first, char* last, double v) {
  return std::to_chars(first, last, v);
}

std::to_chars_result to_chars(char* first, char* last, double v, std::chars_format fmt,
                              int precision) {
  return std::to_chars(first, last, v, fmt, precision);
}

}  // namespace numchars
