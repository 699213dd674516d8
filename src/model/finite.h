// The companion's rule for numbers that may not be numbers: a value the
// model cannot give is NaN, never an infinity, and a size or a rate is
// usable only when it is finite and above zero.
#pragma once

#include <cmath>
#include <limits>

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

inline bool positive(double v) { return std::isfinite(v) && v > 0; }
inline bool not_negative(double v) { return std::isfinite(v) && v >= 0; }

// `v` when it is finite, NaN otherwise.
inline double finite_or_nan(double v) { return std::isfinite(v) ? v : kNaN; }
