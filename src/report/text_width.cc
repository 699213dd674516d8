#include "report/text_width.h"

namespace {

// Advance widths in em of DejaVu Sans for the printable ASCII characters,
// from ' ' (0x20) to '~' (0x7e).
constexpr double kAsciiEm[95] = {
    0.318, 0.401, 0.460, 0.838, 0.636, 0.950, 0.780, 0.275, 0.390, 0.390,  //  !"#$%&'()
    0.500, 0.838, 0.318, 0.361, 0.318, 0.337, 0.636, 0.636, 0.636, 0.636,  // *+,-./0123
    0.636, 0.636, 0.636, 0.636, 0.636, 0.636, 0.337, 0.337, 0.838, 0.838,  // 456789:;<=
    0.838, 0.531, 1.000, 0.684, 0.686, 0.698, 0.770, 0.632, 0.575, 0.775,  // >?@ABCDEFG
    0.752, 0.295, 0.295, 0.656, 0.557, 0.863, 0.748, 0.787, 0.603, 0.787,  // HIJKLMNOPQ
    0.695, 0.635, 0.611, 0.732, 0.684, 0.989, 0.685, 0.611, 0.685, 0.390,  // RSTUVWXYZ[
    0.337, 0.390, 0.838, 0.500, 0.500, 0.613, 0.635, 0.550, 0.635, 0.615,  // \]^_`abcde
    0.352, 0.635, 0.634, 0.278, 0.278, 0.579, 0.278, 0.974, 0.634, 0.612,  // fghijklmno
    0.635, 0.635, 0.411, 0.521, 0.392, 0.634, 0.592, 0.818, 0.592, 0.592,  // pqrstuvwxy
    0.525, 0.636, 0.337, 0.636, 0.838,                                      // z{|}~
};

// A character beyond ASCII, by its code point: the few the report draws,
// and as wide as the widest capital letters otherwise.
double wide_em(char32_t c) {
  switch (c) {
    case 0x00B7: return 0.318;  // middle dot
    case 0x00B0: return 0.500;  // degree
    case 0x00A0: return 0.318;  // no-break space
    case 0x00D7: case 0x00B1: case 0x2212: return 0.838;  // times, plus-minus, minus
    case 0x2014: return 1.000;  // em dash
    case 0x2013: return 0.500;  // en dash
    case 0x2026: return 1.000;  // ellipsis
  }
  if (c >= 0x00C0 && c <= 0x00DE) return 0.800;  // accented capitals, Ø
  if (c >= 0x00DF && c <= 0x00FF) return 0.640;  // accented small letters
  return 1.000;
}

}  // namespace

double text_width(std::string_view text, double size_px) {
  double em = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      em += b >= 0x20 && b < 0x7f ? kAsciiEm[b - 0x20] : 0.6;
      ++i;
      continue;
    }
    const int n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    char32_t c = n == 1 ? b : (b & (0x7F >> n));
    for (int k = 1; k < n && i + k < text.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    em += wide_em(c);
    i += n;
  }
  // 4 % more, for kerning and hinting that round a glyph up.
  return em * size_px * 1.04;
}

std::vector<std::string> wrap_at_spaces(std::string_view text, double size_px, double width_px) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(i, end - i);
    const std::string joined = line.empty() ? std::string(word) : line + " " + std::string(word);
    if (!line.empty() && text_width(joined, size_px) > width_px) {
      lines.push_back(line);
      line = std::string(word);
    } else {
      line = joined;
    }
    i = end;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}
