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

// For labels and the console: `v` with `decimals` digits after the point,
// or with three significant digits in scientific notation ("1.00e+30",
// "1.00e-30") when that would show no digit of it (|v| below 10^-decimals)
// or more than seven before the point. Infinities and not-a-numbers as the
// dialogue writes them: "INF", "-INF", "NAN".
std::string shown_text(double v, int decimals);
