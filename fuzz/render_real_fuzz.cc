// libFuzzer target for render_real: the first four input bytes are the bit
// pattern of a 32-bit float (missing bytes are zero). Its text must equal
// the one built from the C library's "%.9G" conversion by the program's
// sign and point rules. A mismatch traps.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "textio/render_real.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

// The text of a real item, taken from snprintf.
std::string reference_text(float x) {
  std::string t = " ";
  const bool minus = x < 0;  // false for negative zero and every NaN
  t += minus ? '-' : ' ';
  const float mag = minus ? -x : x;
  if (mag == 0) return t + "0.";
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, "%.9G", static_cast<double>(mag));
  check(n > 0 && static_cast<std::size_t>(n) < sizeof buf);
  std::string f(buf, static_cast<std::size_t>(n));
  const char first = f[0];
  if (first == 'I' || first == 'N' || first == 'i' || first == 'n') return t + f;
  const std::size_t at = f.find_first_of(".E");
  if (at == std::string::npos) {
    f += '.';
  } else if (f[at] == 'E') {
    f.insert(at, ".");
  }
  return t + f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t b[4] = {0, 0, 0, 0};
  std::memcpy(b, data, size < 4 ? size : 4);
  const std::uint32_t bits = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                             static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
  const float x = std::bit_cast<float>(bits);

  const std::string expected = reference_text(x);
  char out[kRealTextMax];
  const std::size_t n = render_real(x, out);
  check(n <= kRealTextMax);
  const std::string got(out, n);
  check(got == expected);
  check(render_real(x) == got);

  if (std::isnan(x)) {
    check(got == ((bits >> 31) != 0 ? "  -NAN." : "  NAN"));
  } else if (std::isfinite(x)) {
    // Two exponent digits: 4 to 16 characters, always with a point.
    check(n >= 4 && n <= 16);
    check(got.find('.') != std::string::npos);
  }
  return 0;
}
