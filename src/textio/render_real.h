// The text of a real item: two leading characters (a blank, then a minus
// sign or a blank) and the "%.9G" text of the magnitude, always with a
// decimal point when finite.
#pragma once

#include <cstddef>
#include <string>

// Longest text render_real can give, with room to spare.
inline constexpr std::size_t kRealTextMax = 32;

// Writes the text of `value` into `out` (at least kRealTextMax bytes) and
// returns its length. No terminating NUL is written, and bytes past the
// returned length (within kRealTextMax) may be overwritten. No allocation,
// no locale.
std::size_t render_real(float value, char* out);

std::string render_real(float value);
