// The arithmetic rules of the design calculations: stored values are
// floats, intermediates doubles, and every narrowing is a deliberate
// rounding point.
#pragma once

#include <cmath>
#include <concepts>
#include <limits>

namespace float_arithmetic {

// Exact widening of a stored float. Only floats are accepted, so a double
// passed by mistake cannot be narrowed silently on the way in.
constexpr double wide(std::same_as<float> auto v) { return static_cast<double>(v); }

// The not-a-number of an invalid operation as the processor makes it: quiet,
// with its sign bit set (shown as "-NAN."). The square root and logarithm
// below give it for a negative argument themselves, so that no C library's
// own choice of sign reaches the files.
inline double invalid_nan() { return std::copysign(std::numeric_limits<double>::quiet_NaN(), -1.0); }

inline double square_root(double x) { return x < 0 ? invalid_nan() : std::sqrt(x); }
inline double natural_log(double x) { return x < 0 ? invalid_nan() : std::log(x); }

// log10(e) as a double; the common logarithm is ln(x) times this factor.
inline constexpr double kLog10E = 0.4342944819032518;

// Common logarithm of a stored float, rounded to a float.
inline float log10_rounded(float x) { return static_cast<float>(natural_log(wide(x)) * kLog10E); }

}  // namespace float_arithmetic
