#include "datafile/impedance_file.h"

#include <cmath>
#include <string_view>

#include "datafile/text_scan.h"

namespace {

bool starts_point(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

bool starts_comment(char c) {
  return c == '*' || c == '#' || c == ';' || c == '"' || c == '\'' || (c >= 'a' && c <= 'z') ||
         (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
}

// The columns of a point's line, at most three.
struct Columns {
  std::string_view cell[3];
  int count = 0;
};

Columns split(std::string_view line, bool semicolons) {
  Columns out;
  std::size_t i = 0;
  const auto separator = [&](char c) {
    return semicolons ? c == ';' : (text_scan::is_blank(c) || c == ',');
  };
  while (i < line.size() && out.count < 3) {
    if (semicolons) {
      const std::size_t end = line.find(';', i);
      const std::size_t stop = end == std::string_view::npos ? line.size() : end;
      const std::string_view cell = text_scan::trim(line.substr(i, stop - i));
      // Empty cells (a trailing semicolon) do not count.
      if (!cell.empty()) out.cell[out.count++] = cell;
      i = stop + 1;
      continue;
    }
    while (i < line.size() && separator(line[i])) ++i;
    const std::size_t from = i;
    while (i < line.size() && !separator(line[i])) ++i;
    if (i > from) out.cell[out.count++] = line.substr(from, i - from);
  }
  return out;
}

}  // namespace

ImpedanceFileResult parse_impedance_file(std::string_view text) {
  ImpedanceFileResult r;
  ImpedanceMeasurement& m = r.measurement;
  text_scan::LineWalker lines{text_scan::without_bom(text)};
  std::string_view line;
  bool every_phase = true;
  const auto fail = [&](ImpedanceFileError e, int at) {
    r.error = e;
    r.line = at;
    m = ImpedanceMeasurement{};
    return r;
  };
  while (lines.next(line)) {
    const std::string_view t = text_scan::trim(line);
    if (t.empty() || starts_comment(t.front())) continue;
    if (!starts_point(t.front())) return fail(ImpedanceFileError::bad_line, lines.number);
    const bool semicolons = t.find(';') != std::string_view::npos;
    const Columns c = split(t, semicolons);
    if (c.count < 2) return fail(ImpedanceFileError::too_few_columns, lines.number);
    double v[3] = {0, 0, 0};
    for (int k = 0; k < c.count; ++k)
      if (!text_scan::whole_number(c.cell[k], v[k], semicolons) &&
          !(semicolons && text_scan::whole_number(c.cell[k], v[k])))
        return fail(ImpedanceFileError::bad_number, lines.number);
    if (!(v[0] > 0) || !(v[1] > 0) || (c.count == 3 && !(std::abs(v[2]) <= 360.0)))
      return fail(ImpedanceFileError::not_physical, lines.number);
    if (!m.f_hz.empty() && !(v[0] > m.f_hz.back()))
      return fail(ImpedanceFileError::not_rising, lines.number);
    m.f_hz.push_back(v[0]);
    m.ohm.push_back(v[1]);
    if (c.count == 3 && every_phase) {
      m.phase_deg.push_back(v[2]);
    } else {
      every_phase = false;
      m.phase_deg.clear();
    }
  }
  if (m.f_hz.size() < kMinImpedancePoints) return fail(ImpedanceFileError::too_few_points, 0);
  return r;
}
