// Reading a design log back. The log is a sequence of records laid out by
// the program's record writer: fixed texts, integers (" 12") and reals
// (a blank, a sign or blank, then nine significant digits in "%.9G" form,
// "INF", "NAN" or "-NAN."). The reader takes the bytes as they come, cuts
// them into lines and hands each line to one state machine: the header,
// then the gap between blocks, then the records of the block being read.
// Each step checks one record and either fills a value or stops with the
// line that is wrong. Only the line being cut (at most kLongestLogLine
// bytes and its line end) and the block being read are kept.
//
// Line numbers count from 1; a file without any line end is one line.
// Errors and the line they name:
//   empty file                            -> line 1
//   a line longer than kLongestLogLine    -> that line
//   a quick-design table                  -> line 1
//   a first line that is not the log's    -> line 1
//   any other header line not as written  -> that line
//   the file ends inside the header       -> the first missing line
//   a line after the header not as written (with its line end) -> that line
// The file ending inside a design block (or in a last line cut off without
// its line end) is not an error: the complete designs are kept and
// cut_short_line names the heading of the incomplete block. A vented block
// that lacks only its closing blank, after a duct line with its line end,
// is complete: the program writes that blank only once the question after
// the design is answered.
#include "logread/design_log_reader.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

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

// An integer item: blanks, an optional minus sign, digits. A value beyond
// the range of long long, which only an edited file can hold, comes back as
// the nearest end of that range.
std::optional<long long> parse_integer(std::string_view s) {
  s = trim_blanks(s);
  bool minus = false;
  if (!s.empty() && s.front() == '-') {
    minus = true;
    s.remove_prefix(1);
  }
  if (s.empty() || s.front() == '-' || s.front() == '+') return std::nullopt;
  unsigned long long magnitude = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
  if (end != s.data() + s.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    magnitude = std::numeric_limits<unsigned long long>::max();
  } else if (ec != std::errc()) {
    return std::nullopt;
  }
  constexpr unsigned long long largest = std::numeric_limits<long long>::max();
  if (!minus) return magnitude > largest ? LLONG_MAX : static_cast<long long>(magnitude);
  if (magnitude > largest) return LLONG_MIN;
  return -static_cast<long long>(magnitude);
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

const std::string kNotALog = "não é um registro de projetos do calcaixa";
const std::string kNotAHeading = "linha fora do formato: esperava \"PROJETO N) ...\"";
constexpr int kHeaderLines = 14;  // H1 to H14

enum class Part {
  header,  // lines 1 to 14
  gap,     // between blocks: a heading comes next, or only blank lines to the end
  block,   // inside the block of `design`
  stopped,  // an error was found
};

// Where the reading stands after the lines taken so far.
struct Scan {
  DesignLogScan out;
  const std::function<void(const LoggedDesign&)>* on_design = nullptr;
  const std::function<void(const LoggedDriver&)>* on_header = nullptr;  // may be empty
  Part part = Part::header;
  int line = 0;              // lines taken so far
  bool any_byte = false;     // the file is not empty
  std::string partial;       // the start of a line whose end has not come yet
  LoggedDesign design;       // the block being read
  int records = 0;           // records of that block read so far
  bool record_ended = true;  // the last of them had its line end
  int blank_from = 0;        // in the gap: first line of a run of blank lines
};

void stop(Scan& s, std::string what, int line) {
  s.out.ok = false;
  s.out.error = std::move(what);
  s.out.error_line = line;
  s.part = Part::stopped;
}

void hand_on(Scan& s) {
  ++s.out.design_count;
  (*s.on_design)(s.design);
  s.part = Part::gap;
}

int record_count(LoggedKind kind) {
  return kind == LoggedKind::sealed ? kSealedRecords : kVentedRecords;
}

// Header: H1 to H14. H5 is the maker's address, whatever it says.
void header_line(Scan& s, std::string_view t, bool ended) {
  const int n = s.line;
  if (n == 1) {
    if (trim_blanks(t) == kTableTitle) {
      stop(s, "é uma tabela de cálculo rápido, não um registro de projetos", 1);
    } else if (t != kHint1) {
      stop(s, kNotALog, 1);
    }
    return;
  }
  // Only the last header line may lack its line end: any other was cut off
  // while written.
  if (!ended && n != kHeaderLines) {
    stop(s, "o cabeçalho do registro está incompleto", n);
    return;
  }
  LoggedDriver& driver = s.out.driver;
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
    // Within the fixed texts a different line means another kind of file;
    // from the code on, a damaged log.
    if (n <= 4) {
      stop(s, kNotALog, n);
      return;
    }
    static const char* const expected[kHeaderLines + 1] = {
        "", "", "", "", "", "o endereço",
        "uma linha em branco", "o código do alto-falante", "uma linha em branco",
        "\"VAS = número\"", "\"QTS = número\"", "\"FS  = número\"", "\"QES = número\"",
        "\"EBP = número (se < 50, ...)\"", "uma linha em branco"};
    stop(s, std::string("cabeçalho fora do formato: esperava ") + expected[n], n);
    return;
  }
  if (n == kHeaderLines) {
    s.part = Part::gap;
    if (s.on_header != nullptr && *s.on_header) (*s.on_header)(driver);
  }
}

// A line between blocks: a heading opens the next block. Blank lines after
// the last block (an editor's addition) are let be; before a heading they
// are out of place, and the first of them is named.
void gap_line(Scan& s, std::string_view t, bool ended) {
  const int n = s.line;
  if (s.blank_from != 0) {
    if (!all_blanks(t)) stop(s, kNotAHeading, s.blank_from);
    return;
  }
  const std::optional<Heading> h = parse_heading(t, s.out.driver.code);
  if (!h && !ended) {
    // The program ends every line it writes: a last line without its line
    // end that is not a whole heading is one cut off while written.
    s.out.cut_short_line = n;
    return;
  }
  if (all_blanks(t)) {
    s.blank_from = n;
    return;
  }
  if (!h) {
    stop(s, kNotAHeading, n);
    return;
  }
  s.design = LoggedDesign{};
  s.design.number = h->number;
  s.design.kind = h->kind;
  s.design.kind_number = h->kind_number;
  s.design.line = n;
  s.records = 0;
  s.part = Part::block;
}

void block_line(Scan& s, std::string_view t, bool ended) {
  LoggedDesign& d = s.design;
  const int k = s.records;
  const bool good = d.kind == LoggedKind::sealed ? sealed_record(k, t, d)
                                                 : vented_record(k, t, d);
  if (!good) {
    if (!ended) {
      // The last line, cut off while written.
      s.out.cut_short_line = d.line;
      s.part = Part::gap;
      return;
    }
    stop(s, std::string("linha fora do formato: esperava ") + record_shape(d.kind, k), s.line);
    return;
  }
  s.records = k + 1;
  s.record_ended = ended;
  if (s.records == record_count(d.kind)) hand_on(s);
}

// Counts one more line; false (and the scan stopped) when an int cannot
// number it.
bool count_line(Scan& s) {
  if (s.line == std::numeric_limits<int>::max()) {
    stop(s, "o registro tem linhas demais (mais de " +
                std::to_string(std::numeric_limits<int>::max()) + ")",
         0);
    return false;
  }
  ++s.line;
  return true;
}

void refuse_long_line(Scan& s) { stop(s, "linha longa demais", s.line); }

// One whole line, `text` with its line end taken off ("\n", and a "\r"
// before it), or the last line of the file, which has none.
void take_line(Scan& s, std::string_view text, bool ended) {
  if (!count_line(s)) return;
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  if (text.size() > kLongestLogLine) {
    refuse_long_line(s);
    return;
  }
  switch (s.part) {
    case Part::header: header_line(s, text, ended); break;
    case Part::gap: gap_line(s, text, ended); break;
    case Part::block: block_line(s, text, ended); break;
    case Part::stopped: break;
  }
}

// The next bytes of the file: every line they end is taken; the start of
// a line they do not end waits in `partial`, unless it is already longer
// than any line may be (a "\r" may still be the start of its line end).
void take_bytes(Scan& s, std::string_view bytes) {
  if (!bytes.empty()) s.any_byte = true;
  while (s.part != Part::stopped) {
    const std::size_t nl = bytes.find('\n');
    const std::size_t piece = nl == std::string_view::npos ? bytes.size() : nl;
    if (s.partial.size() + piece > kLongestLogLine + 1) {
      if (count_line(s)) refuse_long_line(s);
      return;
    }
    if (nl == std::string_view::npos) {
      s.partial.append(bytes);
      return;
    }
    if (s.partial.empty()) {
      take_line(s, bytes.substr(0, nl), true);
    } else {
      s.partial.append(bytes.substr(0, nl));
      take_line(s, s.partial, true);
      s.partial.clear();
    }
    bytes.remove_prefix(nl + 1);
  }
}

// The end of the file: its last line if it has no line end, then what the
// file ending where it does means.
void take_end(Scan& s) {
  if (s.part == Part::stopped) return;
  if (!s.any_byte) {
    stop(s, "arquivo vazio", 1);
    return;
  }
  if (!s.partial.empty()) {
    take_line(s, s.partial, false);
    s.partial.clear();
    if (s.part == Part::stopped) return;
  }
  switch (s.part) {
    case Part::header:
      stop(s, "o cabeçalho do registro está incompleto", s.line + 1);
      return;
    case Part::block:
      if (s.design.kind == LoggedKind::vented && s.records == kVentedRecords - 1 &&
          s.record_ended) {
        hand_on(s);
      } else {
        s.out.cut_short_line = s.design.line;
      }
      break;
    case Part::gap:
    case Part::stopped:
      break;
  }
  s.out.ok = true;
}

}  // namespace

DesignLogScan scan_design_log(const LogChunkSource& source,
                              const std::function<void(const LoggedDesign&)>& on_design,
                              const std::function<void(const LoggedDriver&)>& on_header) {
  Scan s;
  s.on_design = &on_design;
  s.on_header = &on_header;
  s.partial.reserve(kLongestLogLine + 2);
  std::string chunk, error;
  while (s.part != Part::stopped) {
    chunk.clear();
    if (!source(chunk, error)) {
      stop(s, error, 0);
      break;
    }
    if (chunk.empty()) {
      take_end(s);
      break;
    }
    take_bytes(s, chunk);
  }
  return std::move(s.out);
}

DesignLogRead read_design_log(std::string_view bytes) {
  DesignLogRead out;
  const std::function<void(const LoggedDesign&)> keep = [&out](const LoggedDesign& d) {
    out.designs.push_back(d);
  };
  Scan s;
  s.on_design = &keep;
  take_bytes(s, bytes);
  take_end(s);
  if (!s.out.ok) {
    DesignLogRead failed;
    failed.error = std::move(s.out.error);
    failed.error_line = s.out.error_line;
    return failed;
  }
  out.ok = true;
  out.driver = std::move(s.out.driver);
  out.cut_short_line = s.out.cut_short_line;
  return out;
}
