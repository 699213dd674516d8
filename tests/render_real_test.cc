// The text of real items: fixed cases, agreement with the C library's
// "%.9G" over the whole float range, and the length bound.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "textio/render_real.h"

namespace {

float from_bits(std::uint32_t b) { return std::bit_cast<float>(b); }

// The text built the slow way: the C library's "%.9G" of the magnitude,
// then the sign position and the point rules.
std::string reference(float v) {
  std::string t = " ";
  const bool minus = v < 0;
  t += minus ? '-' : ' ';
  const float mag = minus ? -v : v;
  if (mag == 0) return t + "0.";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9G", static_cast<double>(mag));
  std::string s = buf;
  const char c = s[0];
  if (c == 'I' || c == 'N' || c == 'i' || c == 'n') return t + s;
  const auto dot = s.find('.');
  const auto e = s.find('E');
  if (dot != std::string::npos && (e == std::string::npos || dot < e)) return t + s;
  if (e != std::string::npos) return t + s.substr(0, e) + "." + s.substr(e);
  return t + s + ".";
}

// Compares render_real with the reference for one value, and checks that
// nothing is written past the kRealTextMax bytes it may use. Returns false
// on the first difference, after reporting it.
bool matches_reference(float v) {
  char buf[kRealTextMax + 16];
  std::memset(buf, '#', sizeof buf);
  const std::size_t n = render_real(v, buf);
  const std::string want = reference(v);
  const std::string got(buf, n <= kRealTextMax ? n : kRealTextMax);
  bool ok = n <= kRealTextMax && got == want;
  for (std::size_t i = kRealTextMax; ok && i < sizeof buf; ++i) ok = buf[i] == '#';
  if (!ok) {
    ADD_FAILURE() << "bits 0x" << std::hex << std::bit_cast<std::uint32_t>(v) << ": got \""
                  << got << "\", want \"" << want << "\"";
  }
  return ok;
}

struct Known {
  std::uint32_t bits;
  const char* text;
};

TEST(RenderReal, KnownTexts) {
  const Known cases[] = {
      {0x42480000, "  50."},             // 50
      {0x3F35C28F, "  0.709999979"},     // 0.71
      {0xBFA00000, " -1.25"},            // -1.25
      {0x00000000, "  0."},              // 0
      {0x80000000, "  0."},              // negative zero
      {0x3EAAAAAB, "  0.333333343"},     // 1/3
      {0x3A83126F, "  0.00100000005"},   // 0.001
      {0x38D1B717, "  9.99999975E-05"},  // 0.0001
      {0x4CEB79A3, "  123456792."},      // 123456789
      {0x4CBEBC20, "  100000000."},      // 100000000
      {0x4E6E6B28, "  1.E+09"},          // 1000000000
      {0x377BA882, "  1.49999996E-05"},  // 1.5E-5
      {0xB77BA882, " -1.49999996E-05"},  // -1.5E-5
      {0x39B1BBCF, "  0.000338999991"},  // 0.000339
      {0x42200000, "  40."},             // 40
      {0x429425ED, "  74.0740738"},      // 40 / 0.540000021
      {0x3F0A3D71, "  0.540000021"},     // 0.5 * 1.08
      {0x4210999A, "  36.1500015"},      // 36.15
      {0xBDFBE76D, " -0.123000003"},     // -0.123
      {0x3B727BB3, "  0.0037"},          // 0.0037
      {0x3F800000, "  1."},              // 1
      {0x3F804000, "  1.00195312"},      // 1.001953125, a tie kept even
      {0x38800000, "  6.10351562E-05"},  // 2^-14 = 6.103515625E-05, a tie
      {0x4E6E6B29, "  1.00000006E+09"},  // next float above 1E+09
      {0x4CBEBC1F, "  99999992."},       // last float below 1E+08
      {0x7F7FFFFF, "  3.40282347E+38"},  // largest finite
      {0xFF7FFFFF, " -3.40282347E+38"},
      {0x00800000, "  1.17549435E-38"},  // smallest normal
      {0x00000001, "  1.40129846E-45"},  // smallest subnormal
      {0x007FFFFF, "  1.17549421E-38"},  // largest subnormal
      {0x7F800000, "  INF"},
      {0xFF800000, " -INF"},
      {0x7FC00000, "  NAN"},
      {0xFFC00000, "  -NAN."},
      {0x7F800001, "  NAN"},  // signalling pattern
  };
  for (const Known& c : cases) {
    const float v = from_bits(c.bits);
    char buf[kRealTextMax];
    const std::size_t n = render_real(v, buf);
    EXPECT_EQ(std::string(buf, n), c.text) << "bits 0x" << std::hex << c.bits;
    EXPECT_EQ(render_real(v), c.text) << "bits 0x" << std::hex << c.bits;
  }
}

// For every exponent field and both signs: the smallest and largest
// mantissas and a few hundred random ones.
TEST(RenderReal, MatchesLibraryAtEveryExponent) {
  std::mt19937 rng(20240611u);
  for (std::uint32_t sign = 0; sign < 2; ++sign) {
    for (std::uint32_t field = 0; field < 256; ++field) {
      const std::uint32_t base = (sign << 31) | (field << 23);
      ASSERT_TRUE(matches_reference(from_bits(base)));
      ASSERT_TRUE(matches_reference(from_bits(base | 1)));
      ASSERT_TRUE(matches_reference(from_bits(base | 0x7FFFFF)));
      ASSERT_TRUE(matches_reference(from_bits(base | 0x7FFFFE)));
      for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(matches_reference(from_bits(base | (rng() & 0x7FFFFF))));
      }
    }
  }
}

TEST(RenderRealSlow, MatchesLibraryOnRandomPatterns) {
  std::mt19937 rng(7771u);
  for (int i = 0; i < 4000000; ++i) {
    ASSERT_TRUE(matches_reference(from_bits(static_cast<std::uint32_t>(rng()))));
  }
}

// The floats nearest every power of ten a float can hold, and their
// neighbours: the digit count and the notation change there.
TEST(RenderReal, MatchesLibraryNearPowersOfTen) {
  for (int k = -45; k <= 38; ++k) {
    char text[16];
    std::snprintf(text, sizeof text, "1e%d", k);
    const std::uint32_t near = std::bit_cast<std::uint32_t>(std::strtof(text, nullptr));
    for (std::int32_t d = -64; d <= 64; ++d) {
      const std::int64_t b = static_cast<std::int64_t>(near) + d;
      if (b < 0 || b > 0x7F800000) continue;
      const auto bits = static_cast<std::uint32_t>(b);
      ASSERT_TRUE(matches_reference(from_bits(bits)));
      ASSERT_TRUE(matches_reference(from_bits(bits | 0x80000000u)));
    }
  }
}

// A float m * 2^-a with m odd has the exact decimal expansion m * 5^a
// times 10^-a, ending in 5. When that has exactly ten significant digits
// (3 <= a <= 14) the ninth digit is a tie. Checks a sample of them for
// every a, with their neighbours on both sides.
TEST(RenderReal, MatchesLibraryNearRoundingTies) {
  std::mt19937 rng(99u);
  std::uint64_t pow5 = 1;
  for (int a = 1; a <= 15; ++a) {
    pow5 *= 5;
    std::uint64_t lo = (1000000000ull + pow5 - 1) / pow5;
    std::uint64_t hi = (10000000000ull - 1) / pow5;  // inclusive
    if (hi >= (1u << 24)) hi = (1u << 24) - 1;
    lo |= 1;
    if (lo > hi) {
      EXPECT_TRUE(a < 3 || a > 14) << "a = " << a;
      continue;
    }
    if ((hi & 1) == 0) --hi;
    std::uniform_int_distribution<std::uint64_t> pick(0, (hi - lo) / 2);
    for (int i = 0; i < 3000; ++i) {
      std::uint64_t m = lo + 2 * pick(rng);
      if (i == 0) m = lo;
      if (i == 1) m = hi;
      ASSERT_EQ(std::to_string(m * pow5).size(), 10u);
      const float v = std::ldexp(static_cast<float>(m), -a);
      const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
      for (std::uint32_t b : {bits - 1, bits, bits + 1}) {
        ASSERT_TRUE(matches_reference(from_bits(b)));
        ASSERT_TRUE(matches_reference(from_bits(b | 0x80000000u)));
      }
    }
  }
}

// No finite value gives more than 16 characters, and the two longest
// shapes ("0.000" with nine digits, and nine digits with an exponent) do
// reach 16. Walks the whole bit space with an odd stride.
TEST(RenderRealSlow, FiniteTextsAreAtMost16Characters) {
  std::size_t longest = 0;
  bool long_fixed = false;
  bool long_scientific = false;
  std::uint32_t bits = 0;
  for (int i = 0; i < (1 << 24); ++i, bits += 0x101u) {
    const float v = from_bits(bits);
    if (!std::isfinite(v)) continue;
    char buf[kRealTextMax];
    const std::size_t n = render_real(v, buf);
    ASSERT_GE(n, 4u);
    ASSERT_LE(n, 16u) << std::string(buf, n);
    if (n > longest) longest = n;
    if (n == 16) {
      if (buf[12] == 'E') long_scientific = true;
      if (std::memcmp(buf + 2, "0.000", 5) == 0) long_fixed = true;
    }
  }
  EXPECT_EQ(longest, 16u);
  EXPECT_TRUE(long_fixed);
  EXPECT_TRUE(long_scientific);
}

}  // namespace
