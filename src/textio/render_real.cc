// Text of a real item.
//
// A finite float is m * 2^e with m < 2^24. The nine significant digits are
// taken from that exact value with integer arithmetic: the value is scaled
// by a power of ten so that its integer part holds nine (or, when the
// decimal exponent estimate is one too low, ten) digits, and the discarded
// part is kept exactly enough to round half to even. The digits are then
// laid out the way "%.9G" does, with the point always shown.
#include "textio/render_real.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;
using u128 = unsigned __int128;

// A 192-bit unsigned number, least significant word first.
struct U192 {
  u64 w[3];
};

// Largest power of ten needed: the smallest subnormal is about 1.4E-45,
// which is scaled by 10^(8 + 45).
constexpr int kMaxPow10 = 53;

constexpr U192 mul_small(const U192& a, u64 m) {
  U192 r{};
  u128 carry = 0;
  for (int i = 0; i < 3; ++i) {
    const u128 t = static_cast<u128>(a.w[i]) * m + carry;
    r.w[i] = static_cast<u64>(t);
    carry = t >> 64;
  }
  return r;
}

constexpr std::array<U192, kMaxPow10 + 1> make_pow10() {
  std::array<U192, kMaxPow10 + 1> t{};
  t[0] = U192{{1, 0, 0}};
  for (int i = 1; i <= kMaxPow10; ++i) t[i] = mul_small(t[i - 1], 10);
  return t;
}

constexpr std::array<U192, kMaxPow10 + 1> kPow10 = make_pow10();

constexpr std::array<u128, 31> make_pow5() {
  std::array<u128, 31> t{};
  t[0] = 1;
  for (int i = 1; i < 31; ++i) t[i] = t[i - 1] * 5;
  return t;
}

// 5^d for the scaling down of values of 10^9 and above (d <= 30).
constexpr std::array<u128, 31> kPow5 = make_pow5();

// floor(b * log10(2)) for the binary exponents of floats.
constexpr int floor_log10_pow2(int b) { return (b * 78913) >> 18; }

constexpr bool u192_less_equal(const U192& a, const U192& b) {
  for (int i = 2; i >= 0; --i) {
    if (a.w[i] != b.w[i]) return a.w[i] < b.w[i];
  }
  return true;
}

constexpr U192 pow2(int n) {
  U192 r{};
  r.w[n / 64] = u64{1} << (n % 64);
  return r;
}

// The estimate above must be exact over the whole float range:
// 10^k <= 2^b < 10^(k+1), which for b < 0 reads 10^(-k-1) < 2^-b <= 10^-k
// in integers.
constexpr bool log10_estimate_is_exact() {
  for (int b = -149; b <= 127; ++b) {
    const int k = floor_log10_pow2(b);
    if (b >= 0) {
      if (k < 0 || k + 1 > kMaxPow10) return false;
      if (!u192_less_equal(kPow10[k], pow2(b))) return false;
      if (u192_less_equal(kPow10[k + 1], pow2(b))) return false;
    } else {
      if (k >= 0 || -k > kMaxPow10) return false;
      if (!u192_less_equal(pow2(-b), kPow10[-k])) return false;
      if (u192_less_equal(pow2(-b), kPow10[-k - 1])) return false;
    }
  }
  return true;
}
static_assert(log10_estimate_is_exact());

// What was cut off below the integer part of the scaled value.
struct Cut {
  bool half;   // the discarded fraction is at least one half
  bool below;  // the discarded fraction is neither zero nor exactly one half
};

// Bits [s, s + 64) of a 192-bit number; s + 64 may run past the top.
inline u64 bits_from(const U192& a, unsigned s) {
  const unsigned i = s / 64;
  const unsigned off = s % 64;
  u64 r = a.w[i] >> off;
  if (off != 0 && i + 1 < 3) r |= a.w[i + 1] << (64 - off);
  return r;
}

inline bool bit_at(const U192& a, unsigned s) { return (a.w[s / 64] >> (s % 64)) & 1; }

// Whether any of bits [0, s) is set.
inline bool any_below(const U192& a, unsigned s) {
  const unsigned i = s / 64;
  const unsigned off = s % 64;
  for (unsigned j = 0; j < i; ++j) {
    if (a.w[j] != 0) return true;
  }
  return off != 0 && (a.w[i] & ((u64{1} << off) - 1)) != 0;
}

// 9 digits (100000000 .. 999999999) and the decimal exponent of the
// leading one.
struct Decimal {
  u32 digits;
  int exp10;
};

inline Decimal to_decimal(u32 m, int e) {
  const int b = e + std::bit_width(m) - 1;  // 2^b <= value < 2^(b+1)
  int k = floor_log10_pow2(b);               // k or k-1 of the true exponent
  const int p = 8 - k;                       // scale by 10^p

  // q = floor(value * 10^p), below 10^10.
  u64 q;
  Cut cut{false, false};
  if (p >= 0) {
    if (e >= 0) {
      // Whole number below 10^10: no fraction at all.
      q = (static_cast<u64>(m) << e) * static_cast<u64>(kPow10[p].w[0]);
    } else {
      const unsigned s = static_cast<unsigned>(-e);
      if (p <= 31) {
        // m * 10^31 < 2^127, and s < 101 since the quotient is at least 10^8.
        const u128 pw = (static_cast<u128>(kPow10[p].w[1]) << 64) | kPow10[p].w[0];
        const u128 prod = pw * m;
        q = static_cast<u64>(prod >> s);
        const u128 rest = prod & ((static_cast<u128>(1) << s) - 1);
        const u128 halfway = static_cast<u128>(1) << (s - 1);
        cut.half = rest >= halfway;
        cut.below = (rest & (halfway - 1)) != 0;
      } else {
        const U192 prod = mul_small(kPow10[p], m);
        q = bits_from(prod, s);
        cut.half = bit_at(prod, s - 1);
        cut.below = any_below(prod, s - 1);
      }
    }
  } else {
    // value >= 10^9: divide m * 2^e by 10^d = 2^d * 5^d. Here e > d, so the
    // power of two cancels exactly.
    const int d = -p;
    const u128 n = static_cast<u128>(m) << (e - d);
    const u128 five = kPow5[d];
    u128 rest;
    if ((n >> 64) == 0 && (five >> 64) == 0) {
      const u64 n64 = static_cast<u64>(n);
      const u64 f64 = static_cast<u64>(five);
      q = n64 / f64;
      rest = n64 % f64;
    } else {
      q = static_cast<u64>(n / five);
      rest = n - static_cast<u128>(q) * five;
    }
    // 5^d is odd, so the remainder is never exactly one half.
    cut.half = 2 * rest > five;
    cut.below = rest != 0;
  }

  bool up;
  if (q >= 1000000000u) {
    // One digit too many: the tenth digit and what lies beyond it decide.
    const u32 last = static_cast<u32>(q % 10);
    q /= 10;
    ++k;
    const bool beyond = cut.half || cut.below;
    up = last > 5 || (last == 5 && (beyond || (q & 1)));
  } else {
    up = cut.half && (cut.below || (q & 1));
  }
  q += up;
  if (q == 1000000000u) {
    q = 100000000u;
    ++k;
  }
  return Decimal{static_cast<u32>(q), k};
}

constexpr std::array<char, 200> make_pairs() {
  std::array<char, 200> t{};
  for (int i = 0; i < 100; ++i) {
    t[2 * i] = static_cast<char>('0' + i / 10);
    t[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return t;
}

constexpr std::array<char, 200> kPairs = make_pairs();

inline void put_pair(char* p, u32 v) { std::memcpy(p, &kPairs[2 * v], 2); }

// Writes the nine digits of v (100000000 .. 999999999).
inline void put_nine(char* p, u32 v) {
  const u32 hi = v / 10000;  // 5 digits
  const u32 lo = v % 10000;
  p[0] = static_cast<char>('0' + hi / 10000);
  const u32 h4 = hi % 10000;
  put_pair(p + 1, h4 / 100);
  put_pair(p + 3, h4 % 100);
  put_pair(p + 5, lo / 100);
  put_pair(p + 7, lo % 100);
}

}  // namespace

std::size_t render_real(float value, char* out) {
  char* p = out;
  *p++ = ' ';
  const bool minus = value < 0;
  *p++ = minus ? '-' : ' ';
  const float mag = minus ? -value : value;

  // The float's bits; memcpy, since not every C++ library has std::bit_cast.
  u32 bits;
  std::memcpy(&bits, &mag, sizeof bits);
  const u32 field = (bits >> 23) & 0xFF;
  const u32 frac = bits & 0x7FFFFF;

  if (field == 0xFF) {
    if (frac == 0) {
      std::memcpy(p, "INF", 3);
      return 5;
    }
    // A not-a-number keeps its own sign; the sign text is not a letter, so
    // the text gets its point like any other.
    if (bits >> 31) {
      std::memcpy(p, "-NAN.", 5);
      return 7;
    }
    std::memcpy(p, "NAN", 3);
    return 5;
  }
  if ((bits & 0x7FFFFFFF) == 0) {
    std::memcpy(p, "0.", 2);
    return 4;
  }

  const u32 m = field == 0 ? frac : (frac | 0x800000);
  const int e = field == 0 ? -149 : static_cast<int>(field) - 150;
  const Decimal dec = to_decimal(m, e);

  char dig[9];
  put_nine(dig, dec.digits);
  int n = 9;  // significant digits without trailing zeros
  while (dig[n - 1] == '0') --n;

  const int x = dec.exp10;
  if (x >= 0 && x <= 8) {
    const int whole = x + 1;
    std::memcpy(p, dig, 9);
    p[whole] = '.';
    std::memcpy(p + whole + 1, dig + whole, 9 - whole);
    p += whole + 1 + (n > whole ? n - whole : 0);
  } else if (x < 0 && x >= -4) {
    std::memcpy(p, "0.000", 5);
    p += 1 - x;  // "0." and -x-1 zeros
    std::memcpy(p, dig, 9);
    p += n;
  } else {
    p[0] = dig[0];
    p[1] = '.';
    std::memcpy(p + 2, dig + 1, 8);
    p += 1 + n;
    *p++ = 'E';
    u32 ax;
    if (x < 0) {
      *p++ = '-';
      ax = static_cast<u32>(-x);
    } else {
      *p++ = '+';
      ax = static_cast<u32>(x);
    }
    put_pair(p, ax);  // float exponents stay below 100
    p += 2;
  }
  return static_cast<std::size_t>(p - out);
}

std::string render_real(float value) {
  char buf[kRealTextMax];
  const std::size_t n = render_real(value, buf);
  return std::string(buf, n);
}
