// Numbers as text for the report, the CSV and the summary: always a point
// as the decimal mark, never the locale.
#pragma once

#include <string>

// `v` with exactly `decimals` digits after the point ("-0" never shown).
// Not-a-number gives "nan", infinities "inf" and "-inf".
std::string fixed_text(double v, int decimals);

// The shortest text that reads back as exactly `v`.
std::string exact_text(double v);

// `v` with three significant digits in scientific notation ("1.00e+30").
std::string scientific_text(double v);

// A value that is not a finite number, for a reader: as the dialogue
// writes it in the log the reader holds, "INF", "-INF", "NAN". The page,
// the summary and the warnings all show it so.
std::string non_finite_text(double v);

// For labels, warnings and the console: `v` with `decimals` digits after
// the point, or with three significant digits in scientific notation
// ("1.00e+30", "1.00e-30") when that would show no digit of it (|v| below
// 10^-decimals) or more than seven before the point; non_finite_text()
// for the rest.
std::string shown_text(double v, int decimals);

// For the page's tables: `decimals` digits after the point, a power of ten
// for a value too large to read in full (10^9 and above),
// non_finite_text() for the rest.
std::string figure(double v, int decimals);

// As figure, without trailing zeros after the point; a value so small that
// its digits would all be zero gets its power of ten (a driver's data are
// shown as they are, however odd).
std::string short_figure(double v, int max_decimals);
