// The arithmetic rules of the design calculations: stored values are
// floats, intermediates doubles, and every narrowing is a deliberate
// rounding point.
#pragma once

#include <cmath>
#include <concepts>

namespace float_arithmetic {

// Exact widening of a stored float. Only floats are accepted, so a double
// passed by mistake cannot be narrowed silently on the way in.
constexpr double wide(std::same_as<float> auto v) { return static_cast<double>(v); }

// log10(e) as a double; the common logarithm is ln(x) times this factor.
inline constexpr double kLog10E = 0.4342944819032518;

// Common logarithm of a stored float, rounded to a float.
inline float log10_rounded(float x) { return static_cast<float>(std::log(wide(x)) * kLog10E); }

}  // namespace float_arithmetic
