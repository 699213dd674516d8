// Reading a design log back. The log is a sequence of records laid out by
// the program's record writer: fixed texts (logformat/log_texts.h),
// integers (" 12") and reals (a blank, a sign or blank, then nine
// significant digits in "%.9G" form, "INF", "NAN" or "-NAN."), read by
// logformat/log_numbers.h. The reader takes the bytes as they come, cuts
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

#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "logformat/log_numbers.h"
#include "logformat/log_texts.h"

namespace {

using namespace std::string_view_literals;

// A text item starting a record gets one blank before it (see
// textio/record_writer.h): the lines begin with that blank.
std::string line_start(std::string_view text) { return " " + std::string(text); }

const std::string kHint1 = line_start(texts::log_hint1);
const std::string kHint2 = line_start(texts::log_hint2);
const std::string kHint3 = line_start(texts::log_hint3);
const std::string kTitle = line_start(texts::title);
const std::string kHeading = line_start(texts::projeto);
const std::string kVbIdeal = line_start(texts::vb_ideal);
const std::string kQtc = line_start(texts::log_qtc);
const std::string kF3 = line_start(texts::log_f3);
const std::string kVentedR = line_start(texts::log_vented_r);
const std::string kFb = line_start(texts::log_fb);
const std::string kDuct = line_start(texts::log_duct);
const std::string kVas = line_start(texts::log_vas);
const std::string kQts = line_start(texts::log_qts);
const std::string kFs = line_start(texts::log_fs);
const std::string kQes = line_start(texts::log_qes);
const std::string kEbp = line_start(texts::log_ebp);

bool all_blanks(std::string_view s) {
  return s.find_first_not_of(' ') == std::string_view::npos;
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

// kHeading integer texts::paren code(10) tag integer texts::tag_end.
std::optional<Heading> parse_heading(std::string_view line, std::string_view code) {
  if (!line.starts_with(kHeading)) return std::nullopt;
  std::string_view rest = line.substr(kHeading.size());
  const std::size_t paren = rest.find(texts::paren);
  if (paren == std::string_view::npos) return std::nullopt;
  const auto number = parse_integer(rest.substr(0, paren));
  if (!number || *number < std::numeric_limits<int>::min() ||
      *number > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  rest = rest.substr(paren + texts::paren.size());
  if (rest.size() < code.size() || rest.substr(0, code.size()) != code) return std::nullopt;
  rest = rest.substr(code.size());
  Heading h;
  h.number = static_cast<int>(*number);
  if (rest.starts_with(texts::sealed_tag)) {
    h.kind = LoggedKind::sealed;
    rest = rest.substr(texts::sealed_tag.size());
  } else if (rest.starts_with(texts::vented_tag)) {
    h.kind = LoggedKind::vented;
    rest = rest.substr(texts::vented_tag.size());
  } else {
    return std::nullopt;
  }
  if (!rest.ends_with(texts::tag_end)) return std::nullopt;
  const auto kind_number = parse_integer(rest.substr(0, rest.size() - texts::tag_end.size()));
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
      return two_reals(line, kVbIdeal, texts::vb_chosen, "", d.vb_ideal, d.vb);
    case 2:  // S4
      return two_reals(line, kQtc, texts::log_sealed_r, texts::db, d.qtc, d.r);
    case 3:  // S5
      if (auto v = real_between(line, kF3, texts::hz)) {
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
      return two_reals(line, kVbIdeal, texts::vb_chosen, "", d.vb_ideal, d.vb);
    case 2:  // V4
      if ((v = real_between(line, kVentedR, texts::db))) d.r = *v;
      return v.has_value();
    case 3:  // V5
      if ((v = real_between(line, kF3, texts::hz))) d.f3 = *v;
      return v.has_value();
    case 4:  // V6
      if ((v = real_between(line, kFb, texts::hz))) d.fb = *v;
      return v.has_value();
    case 5:  // V7
      return line == kDuct;
    case 6: {  // V8: integer times_dia real cm_length real cm
      constexpr std::string_view times = texts::times_dia;
      const std::size_t x = line.find(times);
      if (x == std::string_view::npos) return false;
      const auto qt = parse_integer(line.substr(0, x));
      if (!qt) return false;
      d.qt = *qt;
      return two_reals(line.substr(x), times, texts::cm_length, texts::cm, d.dport, d.lport);
    }
  }
  return false;
}

constexpr int kSealedRecords = 5;  // S2 to S6 after the heading
constexpr int kVentedRecords = 8;  // V2 to V9 after the heading

// How an error message shows a record: between quotes, its pieces without
// their outer blanks and one blank between them, kReal standing for a real.
constexpr std::string_view kReal = "..."sv;
std::string shape(std::initializer_list<std::string_view> pieces) {
  std::string out = "\"";
  for (std::string_view piece : pieces) {
    if (out.size() > 1) out += ' ';
    out += trim_blanks(piece);
  }
  return out + "\"";
}

const char* record_shape(LoggedKind kind, int index) {
  if (kind == LoggedKind::sealed) {
    static const std::string shapes[kSealedRecords] = {
        "uma linha em branco", shape({texts::vb_ideal, kReal, texts::vb_chosen, kReal}),
        shape({texts::log_qtc, kReal, texts::log_sealed_r, kReal, texts::db}),
        shape({texts::log_f3, kReal, texts::hz}), "uma linha em branco"};
    return shapes[index].c_str();
  }
  static const std::string shapes[kVentedRecords] = {
      "uma linha em branco", shape({texts::vb_ideal, kReal, texts::vb_chosen, kReal}),
      shape({texts::log_vented_r, kReal, texts::db}), shape({texts::log_f3, kReal, texts::hz}),
      shape({texts::log_fb, kReal, texts::hz}), shape({texts::log_duct}),
      shape({"N"sv, texts::times_dia, kReal, texts::cm_length, kReal, texts::cm}),
      "uma linha em branco"};
  return shapes[index].c_str();
}

const std::string kNotALog = "não é um registro de projetos do calcaixa";
const std::string kNotAHeading = "linha fora do formato: esperava \"" +
                                 std::string(texts::projeto) + "N" + std::string(texts::paren) +
                                 std::string(kReal) + "\"";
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
    if (trim_blanks(t) == texts::table_title) {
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
    case 9: good = (v = real_between(t, kVas, "")).has_value(); if (v) driver.vas = *v; break;
    case 10: good = (v = real_between(t, kQts, "")).has_value(); if (v) driver.qts = *v; break;
    case 11: good = (v = real_between(t, kFs, "")).has_value(); if (v) driver.fs = *v; break;
    case 12: good = (v = real_between(t, kQes, "")).has_value(); if (v) driver.qes = *v; break;
    case 13:
      good = (v = real_between(t, kEbp, texts::log_ebp_hint)).has_value();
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
    // The hint after EBP is shown up to its first comma.
    constexpr std::string_view number = "número"sv;
    const std::string_view hint = trim_blanks(texts::log_ebp_hint);
    static const std::string expected[kHeaderLines + 1] = {
        "", "", "", "", "", "o endereço",
        "uma linha em branco", "o código do alto-falante", "uma linha em branco",
        shape({texts::log_vas, number}), shape({texts::log_qts, number}),
        shape({texts::log_fs, number}), shape({texts::log_qes, number}),
        shape({texts::log_ebp, number, std::string(hint.substr(0, hint.find(',') + 1)) + " ...)"}),
        "uma linha em branco"};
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
