// Cutting numbers to four-character cells through the scratch file
// "temp.tmp": the nine values are written as one record, read back as nine
// texts of four characters, and the file is left holding the record.
#pragma once

#include <array>
#include <string>

struct TextFile;

inline constexpr std::size_t kCellWidth = 4;
inline constexpr std::size_t kRowValues = 9;

using RowValues = std::array<float, kRowValues>;
using RowCells = std::array<std::string, kRowValues>;

// Values and cells in the order vb, f3, qtc, r, vbd, rdut, fb, f3d, dia.
// `scratch` is connected to "temp.tmp" on the first row.
void cut_cells(TextFile& scratch, const RowValues& values, RowCells& cells);
