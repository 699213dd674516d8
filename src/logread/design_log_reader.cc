// Reading a design log back. The log is a sequence of records laid out by
// the program's record writer: fixed texts, integers (" 12") and reals
// (a blank, a sign or blank, then nine significant digits in "%.9G" form,
// "INF", "NAN" or "-NAN."). The reader walks it line by line with one
// cursor: each step checks one record and either fills a value or stops
// with the line that is wrong.
//
// Line numbers count from 1; a file without any line end is one line.
// Errors and the line they name:
//   empty file                            -> line 1
//   a quick-design table                  -> line 1
//   a first line that is not the log's    -> line 1
//   any other header line not as written  -> that line
//   the file ends inside the header       -> the first missing line
//   a line after the header not as written (with its line end) -> that line
// The file ending inside a design block (or in a last line cut off without
// its line end) is not an error: the complete designs are kept and
// cut_short_line names the heading of the incomplete block.
#include "logread/design_log_reader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kHint1 = " Se voce estiver tendo dificuldades em compreender"sv;
constexpr std::string_view kHint2 = " estes resultados, ou queira conhecer mais"sv;
constexpr std::string_view kHint3 = " sobre caixas acusticas, veja a apostila"sv;
constexpr std::string_view kTitle = " \"QUARVELINA\""sv;
constexpr std::string_view kTableTitle =
    "=========TABELA PARA CALCULO RAPIDO DE CAIXAS========="sv;
constexpr std::string_view kSealedTag = " -----SELADA-"sv;
constexpr std::string_view kVentedTag = " ----- BASS-REFLEX-"sv;

struct Line {
  std::string_view text;  // without its line end
  bool ended = false;     // had a line end ("\n", optionally after "\r")
};

std::vector<Line> split_lines(std::string_view bytes) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t nl = bytes.find('\n', start);
    Line line;
    if (nl == std::string_view::npos) {
      line.text = bytes.substr(start);
      start = bytes.size();
    } else {
      line.text = bytes.substr(start, nl - start);
      line.ended = true;
      start = nl + 1;
    }
    if (!line.text.empty() && line.text.back() == '\r') line.text.remove_suffix(1);
    lines.push_back(line);
  }
  return lines;
}

bool all_blanks(std::string_view s) {
  return s.find_first_not_of(' ') == std::string_view::npos;
}

std::string_view trim_blanks(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// The magnitude part of a real as the formatting library spells an
// infinity or a not-a-number: "INF", "NAN", "-NAN." and the like.
std::optional<double> special_magnitude(std::string_view s) {
  bool minus = false;
  if (!s.empty() && s.front() == '-') {
    minus = true;
    s.remove_prefix(1);
  }
  if (!s.empty() && s.back() == '.') s.remove_suffix(1);
  if (same_letters(s, "INF") || same_letters(s, "INFINITY")) {
    return minus ? -std::numeric_limits<double>::infinity()
                 : std::numeric_limits<double>::infinity();
  }
  if (same_letters(s, "NAN")) return std::numeric_limits<double>::quiet_NaN();
  return std::nullopt;
}

// A real item as written: blanks, an optional minus sign, the magnitude.
// Finite values are brought back to the 32-bit value they were written
// from (nine significant digits identify it), unless they lie outside the
// 32-bit range, which only an edited file can hold.
std::optional<double> parse_real(std::string_view s) {
  s = trim_blanks(s);
  bool minus = false;
  if (!s.empty() && s.front() == '-') {
    minus = true;
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  if (std::optional<double> special = special_magnitude(s)) {
    return minus ? -*special : *special;
  }
  if (s.front() == '-' || s.front() == '+') return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (end != s.data() + s.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // Beyond the range of a double, which only an edited file can hold: a
    // negative exponent makes it zero, anything else infinite.
    const std::size_t e = s.find_first_of("eE");
    const bool tiny = e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-';
    v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (ec != std::errc()) {
    return std::nullopt;
  }
  if (std::fabs(v) <= std::numeric_limits<float>::max()) v = static_cast<float>(v);
  return minus ? -v : v;
}

// An integer item: blanks, an optional minus sign, digits.
std::optional<long long> parse_integer(std::string_view s) {
  s = trim_blanks(s);
  bool minus = false;
  if (!s.empty() && s.front() == '-') {
    minus = true;
    s.remove_prefix(1);
  }
  if (s.empty() || s.front() == '-' || s.front() == '+') return std::nullopt;
  long long v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return minus ? -v : v;
}

// `line` = `prefix` real `suffix`.
std::optional<double> real_between(std::string_view line, std::string_view prefix,
                                   std::string_view suffix) {
  if (line.size() < prefix.size() + suffix.size()) return std::nullopt;
  if (!line.starts_with(prefix) || !line.ends_with(suffix)) return std::nullopt;
  return parse_real(line.substr(prefix.size(), line.size() - prefix.size() - suffix.size()));
}

// `line` = `prefix` real `middle` real `suffix`; the reals never hold the
// letters of `middle`, so its first occurrence after the prefix splits them.
bool two_reals(std::string_view line, std::string_view prefix, std::string_view middle,
               std::string_view suffix, double& a, double& b) {
  if (!line.starts_with(prefix) || !line.ends_with(suffix)) return false;
  if (line.size() < prefix.size() + suffix.size()) return false;
  std::string_view body =
      line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
  const std::size_t m = body.find(middle);
  if (m == std::string_view::npos) return false;
  const auto x = parse_real(body.substr(0, m));
  const auto y = parse_real(body.substr(m + middle.size()));
  if (!x || !y) return false;
  a = *x;
  b = *y;
  return true;
}

struct Heading {
  int number = 0;
  LoggedKind kind = LoggedKind::sealed;
  int kind_number = 0;
};

// " PROJETO" integer ") " code(10) tag integer "----".
std::optional<Heading> parse_heading(std::string_view line, std::string_view code) {
  constexpr std::string_view start = " PROJETO "sv;
  if (!line.starts_with(start)) return std::nullopt;
  std::string_view rest = line.substr(start.size());
  const std::size_t paren = rest.find(") ");
  if (paren == std::string_view::npos) return std::nullopt;
  const auto number = parse_integer(rest.substr(0, paren));
  if (!number || *number < std::numeric_limits<int>::min() ||
      *number > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  rest = rest.substr(paren + 2);
  if (rest.size() < code.size() || rest.substr(0, code.size()) != code) return std::nullopt;
  rest = rest.substr(code.size());
  Heading h;
  h.number = static_cast<int>(*number);
  if (rest.starts_with(kSealedTag)) {
    h.kind = LoggedKind::sealed;
    rest = rest.substr(kSealedTag.size());
  } else if (rest.starts_with(kVentedTag)) {
    h.kind = LoggedKind::vented;
    rest = rest.substr(kVentedTag.size());
  } else {
    return std::nullopt;
  }
  if (!rest.ends_with("----")) return std::nullopt;
  const auto kind_number = parse_integer(rest.substr(0, rest.size() - 4));
  if (!kind_number || *kind_number < std::numeric_limits<int>::min() ||
      *kind_number > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  h.kind_number = static_cast<int>(*kind_number);
  return h;
}

// Parsers of the records inside a block; each fills the design and tells
// whether the line is the record it expects.
bool sealed_record(int index, std::string_view line, LoggedDesign& d) {
  switch (index) {
    case 0:  // S2
    case 4:  // S6
      return all_blanks(line);
    case 1:  // S3
      return two_reals(line, " VB IDEAL: ", "   VB ESCOLHIDO:", "", d.vb_ideal, d.vb);
    case 2:  // S4
      return two_reals(line, " QTC = ", "        R = ", " dB", d.qtc, d.r);
    case 3:  // S5
      if (auto v = real_between(line, " F3  = ", " Hz")) {
        d.f3 = *v;
        return true;
      }
      return false;
  }
  return false;
}

bool vented_record(int index, std::string_view line, LoggedDesign& d) {
  std::optional<double> v;
  switch (index) {
    case 0:  // V2
    case 7:  // V9
      return all_blanks(line);
    case 1:  // V3
      return two_reals(line, " VB IDEAL: ", "   VB ESCOLHIDO:", "", d.vb_ideal, d.vb);
    case 2:  // V4
      if ((v = real_between(line, " R = ", " dB"))) d.r = *v;
      return v.has_value();
    case 3:  // V5
      if ((v = real_between(line, " F3  = ", " Hz"))) d.f3 = *v;
      return v.has_value();
    case 4:  // V6
      if ((v = real_between(line, " Fb  = ", " Hz"))) d.fb = *v;
      return v.has_value();
    case 5:  // V7
      return line == " ****DUTO****";
    case 6: {  // V8: integer " X   DIA=" real " cm      L=" real " cm"
      constexpr std::string_view times = " X   DIA="sv;
      const std::size_t x = line.find(times);
      if (x == std::string_view::npos) return false;
      const auto qt = parse_integer(line.substr(0, x));
      if (!qt) return false;
      d.qt = *qt;
      return two_reals(line.substr(x), times, " cm      L=", " cm", d.dport, d.lport);
    }
  }
  return false;
}

constexpr int kSealedRecords = 5;  // S2 to S6 after the heading
constexpr int kVentedRecords = 8;  // V2 to V9 after the heading

const char* record_shape(LoggedKind kind, int index) {
  if (kind == LoggedKind::sealed) {
    static const char* const shapes[kSealedRecords] = {
        "uma linha em branco", "\"VB IDEAL: ... VB ESCOLHIDO: ...\"",
        "\"QTC = ... R = ... dB\"", "\"F3  = ... Hz\"", "uma linha em branco"};
    return shapes[index];
  }
  static const char* const shapes[kVentedRecords] = {
      "uma linha em branco", "\"VB IDEAL: ... VB ESCOLHIDO: ...\"", "\"R = ... dB\"",
      "\"F3  = ... Hz\"", "\"Fb  = ... Hz\"", "\"****DUTO****\"",
      "\"N X   DIA= ... cm      L= ... cm\"", "uma linha em branco"};
  return shapes[index];
}

DesignLogRead fail(std::string what, int line) {
  DesignLogRead r;
  r.ok = false;
  r.error = std::move(what);
  r.error_line = line;
  return r;
}

const std::string kNotALog = "não é um registro de projetos do calcaixa";

}  // namespace

DesignLogRead read_design_log(std::string_view bytes) {
  if (bytes.empty()) return fail("arquivo vazio", 1);
  const std::vector<Line> lines = split_lines(bytes);
  const int count = static_cast<int>(lines.size());

  if (trim_blanks(lines[0].text) == kTableTitle) {
    return fail("é uma tabela de cálculo rápido, não um registro de projetos", 1);
  }
  if (lines[0].text != kHint1) return fail(kNotALog, 1);

  DesignLogRead out;
  LoggedDriver& driver = out.driver;
  constexpr int kHeaderLines = 14;
  // Header: H1 to H14. H5 is the maker's address, whatever it says.
  for (int i = 1; i < kHeaderLines; ++i) {
    const int n = i + 1;  // line number
    // The file ends before this line, or this line was cut off without its
    // line end (only the last header line may lack it).
    if (i >= count || (!lines[i].ended && n != kHeaderLines)) {
      return fail("o cabeçalho do registro está incompleto", n);
    }
    const std::string_view t = lines[i].text;
    bool good = true;
    std::optional<double> v;
    switch (n) {
      case 2: good = t == kHint2; break;
      case 3: good = t == kHint3; break;
      case 4: good = t == kTitle; break;
      case 5: break;
      case 6:
      case 8:
      case 14: good = all_blanks(t); break;
      case 7:
        // One blank, then the code of up to 10 characters (an editor may
        // have dropped its trailing blanks).
        good = t.size() <= 11 && (t.empty() || t[0] == ' ');
        if (good) {
          driver.code = std::string(t.empty() ? t : t.substr(1));
          driver.code.resize(10, ' ');
        }
        break;
      case 9: good = (v = real_between(t, " VAS = ", "")).has_value(); if (v) driver.vas = *v; break;
      case 10: good = (v = real_between(t, " QTS = ", "")).has_value(); if (v) driver.qts = *v; break;
      case 11: good = (v = real_between(t, " FS  = ", "")).has_value(); if (v) driver.fs = *v; break;
      case 12: good = (v = real_between(t, " QES = ", "")).has_value(); if (v) driver.qes = *v; break;
      case 13:
        good = (v = real_between(t, " EBP = ", " (se < 50, melhores resultados em selada)"))
                   .has_value();
        if (v) driver.ebp = *v;
        break;
    }
    if (!good) {
      // Within the fixed texts a different line means another kind of
      // file; from the code on, a damaged log.
      if (n <= 4) return fail(kNotALog, n);
      static const char* const expected[kHeaderLines + 1] = {
          "", "", "", "", "", "o endereço",
          "uma linha em branco", "o código do alto-falante", "uma linha em branco",
          "\"VAS = número\"", "\"QTS = número\"", "\"FS  = número\"", "\"QES = número\"",
          "\"EBP = número (se < 50, ...)\"", "uma linha em branco"};
      return fail(std::string("cabeçalho fora do formato: esperava ") + expected[n], n);
    }
  }

  // Design blocks.
  int i = kHeaderLines;
  while (i < count) {
    const Line& head = lines[i];
    const int head_line = i + 1;
    const std::optional<Heading> h = parse_heading(head.text, driver.code);
    if (!h && !head.ended && i == count - 1) {
      // The program ends every line it writes: a last line without its
      // line end that is not a whole heading is one cut off while written.
      out.cut_short_line = head_line;
      break;
    }
    if (all_blanks(head.text)) {
      // Blank lines after the last block (an editor's addition) are let be;
      // anywhere else they are out of place.
      int j = i;
      while (j < count && all_blanks(lines[j].text)) ++j;
      if (j == count) break;
      return fail("linha fora do formato: esperava \"PROJETO N) ...\"", head_line);
    }
    if (!h) {
      return fail("linha fora do formato: esperava \"PROJETO N) ...\"", head_line);
    }
    LoggedDesign d;
    d.number = h->number;
    d.kind = h->kind;
    d.kind_number = h->kind_number;
    d.line = head_line;
    const int records = d.kind == LoggedKind::sealed ? kSealedRecords : kVentedRecords;
    bool complete = true;
    for (int k = 0; k < records; ++k) {
      const int at = i + 1 + k;
      if (at >= count) {
        complete = false;
        break;
      }
      const bool good = d.kind == LoggedKind::sealed ? sealed_record(k, lines[at].text, d)
                                                     : vented_record(k, lines[at].text, d);
      if (!good) {
        if (!lines[at].ended && at == count - 1) {
          complete = false;
          break;
        }
        return fail(std::string("linha fora do formato: esperava ") + record_shape(d.kind, k),
                    at + 1);
      }
    }
    if (!complete) {
      out.cut_short_line = head_line;
      break;
    }
    out.designs.push_back(d);
    i += 1 + records;
  }
  out.ok = true;
  return out;
}
