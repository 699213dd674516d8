// How wide a line of the report's drawing text is, worked out before any
// browser lays it out: the advance widths of DejaVu Sans (the widest of the
// fonts the page asks for, and the one Debian's browsers use), a little
// rounded up, so that a line measured here is never shorter than drawn.
// The drawings place and wrap their labels with it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Width in px of UTF-8 `text` at font size `size_px`.
double text_width(std::string_view text, double size_px);

// `text` broken at its spaces into the fewest lines, each at most
// `width_px` wide at `size_px`, from the first word on (a word wider than
// the width stands alone on its line: words are never cut).
std::vector<std::string> wrap_at_spaces(std::string_view text, double size_px, double width_px);
