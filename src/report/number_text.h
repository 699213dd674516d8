// Numbers as text for the report, the CSV and the summary: always a point
// as the decimal mark, never the locale.
#pragma once

#include <string>

// `v` with exactly `decimals` digits after the point ("-0" never shown).
// Not-a-number gives "nan", infinities "inf" and "-inf".
std::string fixed_text(double v, int decimals);

// The shortest text that reads back as exactly `v`.
std::string exact_text(double v);
