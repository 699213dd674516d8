// The numbers of the log files read back: every real the record writer
// writes comes back as the float it was written from, and texts it could
// never write are refused.
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "logformat/log_numbers.h"
#include "textio/render_real.h"

namespace {

// The bits of the float a read real stands for, or nothing when the text
// was refused or the value is not one a float holds exactly.
std::optional<std::uint32_t> read_back(const std::string& text) {
  const std::optional<double> v = parse_real(text);
  if (!v) return std::nullopt;
  const float f = static_cast<float>(*v);
  if (*v == *v && static_cast<double>(f) != *v) return std::nullopt;
  return std::bit_cast<std::uint32_t>(f);
}

// Writes the float of `bits` and reads it back; false (reported) when it
// does not come back as `want`.
bool round_trips(std::uint32_t bits, std::uint32_t want) {
  const std::string text = render_real(std::bit_cast<float>(bits));
  const std::optional<std::uint32_t> got = read_back(text);
  if (got == want) return true;
  if (got) {
    ADD_FAILURE() << std::hex << "bits 0x" << bits << " written \"" << text
                  << "\" read back as 0x" << *got;
  } else {
    ADD_FAILURE() << std::hex << "bits 0x" << bits << " written \"" << text
                  << "\" not read back as a float";
  }
  return false;
}

}  // namespace

TEST(LogNumbers, RealsComeBackAsTheFloatsWritten) {
  struct Case {
    std::uint32_t bits;
    std::uint32_t want;  // the bits read back
  };
  const Case cases[] = {
      {0x00000000, 0x00000000},  // 0
      {0x80000000, 0x00000000},  // -0 is written "  0.": its sign is lost
      {0x3F800000, 0x3F800000},  // 1
      {0xBFA00000, 0xBFA00000},  // -1.25
      {0x3DCCCCCD, 0x3DCCCCCD},  // 0.1
      {0x38D1B717, 0x38D1B717},  // 1E-4, written "9.99999975E-05"
      {0x4CBEBC1F, 0x4CBEBC1F},  // last float below 1E+08, nine whole digits
      {0x4E6E6B28, 0x4E6E6B28},  // 1E+09
      {0x4E6E6B29, 0x4E6E6B29},  // the float after it
      {0x7F7FFFFF, 0x7F7FFFFF},  // largest finite, written above it in decimal
      {0xFF7FFFFF, 0xFF7FFFFF},
      {0x00800000, 0x00800000},  // smallest normal
      {0x007FFFFF, 0x007FFFFF},  // largest subnormal
      {0x00000001, 0x00000001},  // smallest subnormal
      {0x80000001, 0x80000001},
      {0x7F800000, 0x7F800000},  // INF
      {0xFF800000, 0xFF800000},  // -INF
      {0x7FC00000, 0x7FC00000},  // NAN
      {0xFFC00000, 0xFFC00000},  // -NAN.
      {0x7F800001, 0x7FC00000},  // a signalling not-a-number is written "NAN"
      {0xFFC00001, 0xFFC00000},  // and a payload is lost
  };
  for (const Case& c : cases) round_trips(c.bits, c.want);
}

// Patterns spread over the whole 32-bit range, both signs, every exponent.
TEST(LogNumbers, EveryFiniteFloatOfASweepComesBack) {
  for (std::uint64_t b = 0; b <= 0xFFFFFFFFu; b += 65521) {
    const std::uint32_t bits = static_cast<std::uint32_t>(b);
    const float f = std::bit_cast<float>(bits);
    if (f != f || bits == 0x80000000u) continue;
    ASSERT_TRUE(round_trips(bits, bits));
  }
}

TEST(LogNumbers, RealsTheWriterCouldNotHaveWritten) {
  for (const char* bad :
       {"", "  ", "-", ".", "--INF", " --INF", "-+INF", "+INF", "--5", "-+5", "+5", "  +1.",
        " - 1.", "--NAN.", "-NAN", "-NAN.-", "INF.", "-INF.", "inf", "Inf", "-inf", "nan",
        "-nan.", "INFINITY", "NAN(1)", "IN", "1,5", "1.5x", "1.E", "1.5 2", "E5", "0x1p3",
        "infinity", " 1. 5"}) {
    EXPECT_FALSE(parse_real(bad).has_value()) << '"' << bad << '"';
  }
}

TEST(LogNumbers, IntegerItems) {
  struct Case {
    const char* text;
    long long value;
  };
  const Case cases[] = {
      {" 1", 1},
      {" 12", 12},
      {" -7", -7},
      {"  0 ", 0},
      {" 2147483647", 2147483647},
      {" -2147483648", -2147483648LL},
      // Only an edited file holds counts beyond long long: they stop at its ends.
      {" 9223372036854775808", LLONG_MAX},
      {" 99999999999999999999", LLONG_MAX},
      {" -9223372036854775808", LLONG_MIN},
      {" -99999999999999999999", LLONG_MIN},
  };
  for (const Case& c : cases) {
    const std::optional<long long> v = parse_integer(c.text);
    ASSERT_TRUE(v.has_value()) << c.text;
    EXPECT_EQ(*v, c.value) << c.text;
  }
  for (const char* bad : {"", " ", "-", "--5", "-+5", "+5", " - 5", "5.", "1 2", "x", "0x5"}) {
    EXPECT_FALSE(parse_integer(bad).has_value()) << '"' << bad << '"';
  }
}
