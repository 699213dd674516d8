// The numbers of the log and table files, read back as the record writer
// spells them (textio/record_writer.h, textio/render_real.h).
#pragma once

#include <optional>
#include <string_view>

// `s` without its leading and trailing blanks (spaces).
std::string_view trim_blanks(std::string_view s);

// A real item: blanks, an optional minus sign, then the magnitude as
// render_real writes it: digits in "%.9G" form, "INF", "NAN" or "-NAN." (a
// not-a-number whose sign bit is set), in capitals; blanks may follow.
// Finite values come back as the 32-bit value they were written from. A
// doubled sign, a plus sign, another spelling of an infinity or a
// not-a-number and anything else the writer could not have written give
// nothing.
std::optional<double> parse_real(std::string_view item);

// An integer item: blanks, an optional minus sign, digits. A value beyond
// the range of long long comes back as the nearest end of that range.
std::optional<long long> parse_integer(std::string_view item);
