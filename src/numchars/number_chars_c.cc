// numchars' functions from the C library (c_number_chars.h), for a C++
// library without floating-point <charconv> (emscripten's em++): see
// number_chars.h for which build takes this file.
#include "numchars/c_number_chars.h"
#include "numchars/number_chars.h"

namespace numchars {

std::from_chars_result from_chars(const char* first, const char* last, double& v,
                                  std::chars_format fmt) {
  return c_from_chars(first, last, v, fmt);
}

std::to_chars_result to_chars(char* first, char* last, double v) {
  return c_to_chars(first, last, v);
}

std::to_chars_result to_chars(char* first, char* last, double v, std::chars_format fmt,
                              int precision) {
  return c_to_chars(first, last, v, fmt, precision);
}

}  // namespace numchars
