// The four kinds of driver file, each read into records of the same shape;
// then the record asked for is picked. Units: each kind has its defaults
// (SI in the .wdr file, the program's own elsewhere but the XML database's
// Sd in m^2), a header or a value may name another.
#include "datafile/driver_file.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

#include "charset/utf8.h"
#include "datafile/text_scan.h"
#include "model/driver_circuit.h"
#include "model/finite.h"

namespace {

using text_scan::equal_ignoring_case;
using text_scan::lower_ascii;
using text_scan::trim;


// ---------------------------------------------------------------------------
// Fields, names and units

enum class Target { number, brand, model };

struct FieldName {
  const char* name;  // lower case
  Target target;
  DriverField field;
};

// The names the four kinds use, lower case. Each kind accepts all of them.
constexpr FieldName kNames[] = {
    {"fs", Target::number, DriverField::fs},     {"qts", Target::number, DriverField::qts},
    {"qes", Target::number, DriverField::qes},   {"qms", Target::number, DriverField::qms},
    {"vas", Target::number, DriverField::vas},   {"sd", Target::number, DriverField::sd},
    {"xmax", Target::number, DriverField::xmax}, {"pe", Target::number, DriverField::pe},
    {"pmax", Target::number, DriverField::pe},   {"re", Target::number, DriverField::re},
    {"le", Target::number, DriverField::le},     {"bl", Target::number, DriverField::bl},
    {"mms", Target::number, DriverField::mms},   {"cms", Target::number, DriverField::cms},
    {"brand", Target::brand, DriverField::fs},   {"manufacturer", Target::brand, DriverField::fs},
    {"vendor", Target::brand, DriverField::fs},  {"model", Target::model, DriverField::fs},
};

const FieldName* field_named(std::string_view name) {
  const std::string lower = lower_ascii(trim(name));
  for (const FieldName& f : kNames)
    if (lower == f.name) return &f;
  return nullptr;
}

double* field_slot(DriverFileData& d, DriverField f) {
  switch (f) {
    case DriverField::fs: return &d.fs_hz;
    case DriverField::qts: return &d.qts;
    case DriverField::qes: return &d.qes;
    case DriverField::qms: return &d.qms;
    case DriverField::vas: return &d.vas_l;
    case DriverField::sd: return &d.sd_cm2;
    case DriverField::xmax: return &d.xmax_mm;
    case DriverField::pe: return &d.pe_w;
    case DriverField::re: return &d.re_ohm;
    case DriverField::le: return &d.le_mh;
    case DriverField::bl: return &d.bl_tm;
    case DriverField::mms: return &d.mms_g;
    case DriverField::cms: return &d.cms_mm_per_n;
  }
  return &d.fs_hz;
}

struct UnitName {
  const char* name;  // normalised: lower case, no blanks, "u" for micro, "2"/"3" for powers
  DriverField field;
  double factor;     // to the program's unit
};

constexpr UnitName kUnits[] = {
    {"hz", DriverField::fs, 1.0},
    {"l", DriverField::vas, 1.0},        {"litre", DriverField::vas, 1.0},
    {"litres", DriverField::vas, 1.0},   {"liter", DriverField::vas, 1.0},
    {"liters", DriverField::vas, 1.0},   {"dm3", DriverField::vas, 1.0},
    {"m3", DriverField::vas, 1000.0},    {"cm3", DriverField::vas, 1e-3},
    {"ml", DriverField::vas, 1e-3},      {"ft3", DriverField::vas, 28.316846592},
    {"cm2", DriverField::sd, 1.0},       {"m2", DriverField::sd, 1e4},
    {"mm2", DriverField::sd, 1e-2},      {"in2", DriverField::sd, 6.4516},
    {"mm", DriverField::xmax, 1.0},      {"m", DriverField::xmax, 1000.0},
    {"cm", DriverField::xmax, 10.0},     {"um", DriverField::xmax, 1e-3},
    {"w", DriverField::pe, 1.0},
    {"ohm", DriverField::re, 1.0},       {"ohms", DriverField::re, 1.0},
    {"mh", DriverField::le, 1.0},        {"h", DriverField::le, 1000.0},
    {"uh", DriverField::le, 1e-3},
    {"tm", DriverField::bl, 1.0},        {"n/a", DriverField::bl, 1.0},
    {"g", DriverField::mms, 1.0},        {"kg", DriverField::mms, 1000.0},
    {"mg", DriverField::mms, 1e-3},
    {"mm/n", DriverField::cms, 1.0},     {"m/n", DriverField::cms, 1000.0},
    {"um/n", DriverField::cms, 1e-3},
};

// Lower case without blanks, dots or asterisks; micro and powers and the
// ohm sign as ASCII.
std::string normalised_unit(std::string_view u) {
  const std::pair<std::string_view, std::string_view> kSigns[] = {
      {"\xC2\xB5", "u"}, {"\xCE\xBC", "u"}, {"\xC2\xB2", "2"}, {"\xC2\xB3", "3"},
      {"\xCE\xA9", "ohm"}, {"\xE2\x84\xA6", "ohm"}, {"\xC2\xB7", ""}, {"^", ""}};
  std::string out;
  std::size_t i = 0;
  while (i < u.size()) {
    bool replaced = false;
    for (const auto& [sign, ascii] : kSigns) {
      if (u.substr(i, sign.size()) == sign) {
        out += ascii;
        i += sign.size();
        replaced = true;
        break;
      }
    }
    if (replaced) continue;
    const char c = u[i++];
    if (text_scan::is_blank(c) || c == '.' || c == '*') continue;
    out += c;
  }
  return lower_ascii(out);
}

// The factor of a unit text for a field: 1 for a field without units given
// none; nothing for a unit the field cannot have.
std::optional<double> unit_factor(DriverField f, std::string_view unit) {
  const std::string u = normalised_unit(unit);
  if (u.empty()) return std::nullopt;
  for (const UnitName& n : kUnits)
    if (n.field == f && u == n.name) return n.factor;
  return std::nullopt;
}

// The units each kind assumes when none is written.
struct DefaultUnits {
  double vas, sd, xmax, le, mms, cms;
};
constexpr DefaultUnits kSiUnits{1000.0, 1e4, 1000.0, 1000.0, 1000.0, 1000.0};
constexpr DefaultUnits kProgramUnits{1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
constexpr DefaultUnits kXmlUnits{1.0, 1e4, 1.0, 1.0, 1.0, 1.0};

double default_factor(const DefaultUnits& u, DriverField f) {
  switch (f) {
    case DriverField::vas: return u.vas;
    case DriverField::sd: return u.sd;
    case DriverField::xmax: return u.xmax;
    case DriverField::le: return u.le;
    case DriverField::mms: return u.mms;
    case DriverField::cms: return u.cms;
    default: return 1.0;
  }
}

// ---------------------------------------------------------------------------
// Records and faults

struct Record {
  DriverFileData data;
  int line = 0;
};

struct Fault {
  DriverFileError error = DriverFileError::none;
  int line = 0;
  std::string detail;
};

Fault fault(DriverFileError e, int line, std::string_view detail = {}) {
  return Fault{e, line, std::string(detail)};
}

// The number `text` (read as v) in the program's unit. A power-of-ten
// factor moves the decimal exponent of the text and reads it again, so
// that the value is rounded once: "0.022" m2 is exactly 220 cm2, as typed.
double scaled(std::string_view text, bool decimal_comma, double v, double factor) {
  static constexpr double kPowers[] = {1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1,
                                       1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9};
  int p = 100;
  for (int k = 0; k < 19; ++k)
    if (factor == kPowers[k]) p = k - 9;
  if (p == 100 || p == 0) return v * factor;
  std::string t(text);
  if (!t.empty() && t.front() == '+') t.erase(0, 1);
  for (char& c : t)
    if (decimal_comma && c == ',') c = '.';
  long long e = 0;
  const std::size_t at = t.find_first_of("eE");
  if (at != std::string::npos) {
    const std::string_view digits(t.data() + at + 1, t.size() - at - 1);
    const auto [end, ec] = std::from_chars(digits.data() + (digits.starts_with('+') ? 1 : 0),
                                           digits.data() + digits.size(), e);
    if (ec != std::errc() || end != digits.data() + digits.size() || e > 100000 || e < -100000)
      return v * factor;
    t.resize(at);
  }
  t += "e" + std::to_string(e + p);
  double out = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
  if (ec != std::errc() || end != t.data() + t.size()) return v * factor;
  return out;
}

// Stores one value. `factor` is the unit's (the default's when the value
// carries none); with allow_unit a unit text may follow the number. An
// empty value leaves the field absent.
bool store(Record& r, const FieldName& name, std::string_view value, double factor,
           bool allow_unit, bool decimal_comma, int line, Fault& f) {
  value = trim(value);
  if (name.target == Target::brand) {
    r.data.brand = std::string(value);
    return true;
  }
  if (name.target == Target::model) {
    r.data.model = std::string(value);
    return true;
  }
  if (value.empty()) return true;
  double v = 0;
  std::size_t used = 0;
  if (!text_scan::leading_number(value, v, used, decimal_comma)) {
    f = fault(DriverFileError::bad_number, line, name.name);
    return false;
  }
  const std::string_view rest = trim(value.substr(used));
  if (!rest.empty()) {
    const std::optional<double> k = allow_unit ? unit_factor(name.field, rest) : std::nullopt;
    if (!k) {
      f = fault(DriverFileError::bad_number, line, name.name);
      return false;
    }
    factor = *k;
  }
  const double converted = scaled(value.substr(0, used), decimal_comma, v, factor);
  if (!std::isfinite(converted)) {
    f = fault(DriverFileError::bad_number, line, name.name);
    return false;
  }
  *field_slot(r.data, name.field) = converted;
  return true;
}

// ---------------------------------------------------------------------------
// The INI-style .wdr file: a [Driver] section (several give several
// drivers), Key=Value lines, ';' or '#' comments; other sections skipped.

bool is_section(std::string_view line, std::string_view& name) {
  line = trim(line);
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
  name = trim(line.substr(1, line.size() - 2));
  return true;
}

bool read_wdr(std::string_view text, std::vector<Record>& out, Fault& f) {
  text_scan::LineWalker lines{text};
  std::string_view line;
  bool in_driver = false;
  while (lines.next(line)) {
    const std::string_view t = trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '#') continue;
    std::string_view section;
    if (is_section(t, section)) {
      in_driver = equal_ignoring_case(section, "driver");
      if (in_driver) out.push_back(Record{{}, lines.number});
      continue;
    }
    if (!in_driver) continue;
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos || trim(t.substr(0, eq)).empty()) {
      f = fault(DriverFileError::malformed, lines.number);
      return false;
    }
    const FieldName* name = field_named(t.substr(0, eq));
    if (name == nullptr) continue;  // keys the program does not use
    if (!store(out.back(), *name, t.substr(eq + 1), default_factor(kSiUnits, name->field), false,
               false, lines.number, f))
      return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// The tab-separated list: a header row of names with "[unit]", one driver a
// row. A cell may use a decimal comma (the columns are split by tabs).

struct Column {
  const FieldName* name = nullptr;  // null: a column the program does not use
  double factor = 1.0;
};

std::vector<std::string_view> split_tabs(std::string_view line) {
  std::vector<std::string_view> cells;
  std::size_t from = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', from);
    cells.push_back(line.substr(from, tab == std::string_view::npos ? line.npos : tab - from));
    if (tab == std::string_view::npos) return cells;
    from = tab + 1;
  }
}

bool read_tab_list(std::string_view text, std::vector<Record>& out, Fault& f) {
  text_scan::LineWalker lines{text};
  std::string_view line;
  std::vector<Column> columns;
  bool header = false;
  while (lines.next(line)) {
    if (trim(line).empty()) continue;
    const std::vector<std::string_view> cells = split_tabs(line);
    if (!header) {
      header = true;
      bool any = false;
      for (std::string_view cell : cells) {
        Column c;
        std::string_view name = trim(cell);
        std::string_view unit;
        const std::size_t open = name.find('[');
        if (open != std::string_view::npos) {
          const std::size_t close = name.find(']', open);
          if (close == std::string_view::npos) {
            f = fault(DriverFileError::malformed, lines.number, name);
            return false;
          }
          unit = name.substr(open + 1, close - open - 1);
          name = trim(name.substr(0, open));
        }
        c.name = field_named(name);
        if (c.name != nullptr && c.name->target == Target::number) {
          if (trim(unit).empty()) {
            c.factor = default_factor(kProgramUnits, c.name->field);
          } else {
            const std::optional<double> k = unit_factor(c.name->field, unit);
            if (!k) {
              f = fault(DriverFileError::malformed, lines.number, name);
              return false;
            }
            c.factor = *k;
          }
        }
        any = any || (c.name != nullptr && c.name->target == Target::number);
        columns.push_back(c);
      }
      if (!any) {
        f = fault(DriverFileError::unknown_kind, lines.number);
        return false;
      }
      continue;
    }
    if (cells.size() > columns.size()) {
      f = fault(DriverFileError::malformed, lines.number);
      return false;
    }
    Record r{{}, lines.number};
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const Column& c = columns[i];
      if (c.name == nullptr) continue;
      const std::string_view cell = trim(cells[i]);
      const bool comma = cell.find(',') != std::string_view::npos &&
                         cell.find('.') == std::string_view::npos;
      if (!store(r, *c.name, cell, c.factor, false, comma, lines.number, f)) return false;
    }
    out.push_back(std::move(r));
  }
  return true;
}

// ---------------------------------------------------------------------------
// JSON: a small reader of the whole grammar into a tree, nested at most
// kMaxDepth deep; the records are the objects with driver keys at the top,
// in a top-level array, or in an array (or object) held by the top object.

constexpr int kMaxDepth = 32;

struct Json {
  enum class Type { null, boolean, number, string, array, object } type = Type::null;
  std::string text;  // string: decoded; number: its text
  std::vector<Json> items;
  std::vector<std::string> keys;  // object: keys[i] names items[i]
  int line = 0;
};

struct JsonReader {
  std::string_view s;
  std::size_t pos = 0;
  int line = 1;
  Fault f;

  bool fail(DriverFileError e = DriverFileError::malformed) {
    f = fault(e, line);
    return false;
  }
  void skip_blanks() {
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\n' || s[pos] == '\r')) {
      if (s[pos] == '\n') ++line;
      ++pos;
    }
  }
  bool literal(std::string_view word) {
    if (s.substr(pos, word.size()) != word) return fail();
    pos += word.size();
    return true;
  }
  bool hex4(unsigned& v) {
    if (s.size() - pos < 4) return fail();
    v = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = s[pos++];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
      else return fail();
    }
    return true;
  }
  bool string(std::string& out) {
    ++pos;  // the opening quote
    out.clear();
    while (pos < s.size()) {
      const char c = s[pos++];
      if (c == '"') return true;
      if (c == '\n') return fail();
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos >= s.size()) return fail();
      const char e = s[pos++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned cp = 0;
          if (!hex4(cp)) return false;
          if (cp >= 0xD800 && cp < 0xDC00 && s.substr(pos, 2) == "\\u") {
            pos += 2;
            unsigned low = 0;
            if (!hex4(low)) return false;
            if (low >= 0xDC00 && low < 0xE000)
              cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            else
              cp = 0xFFFD;
          } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;
          }
          append_utf8(out, cp);
          break;
        }
        default: return fail();
      }
    }
    return fail();
  }
  bool value(Json& v, int depth) {
    if (depth > kMaxDepth) return fail(DriverFileError::too_deep);
    skip_blanks();
    if (pos >= s.size()) return fail();
    v.line = line;
    const char c = s[pos];
    if (c == '"') {
      v.type = Json::Type::string;
      return string(v.text);
    }
    if (c == '{' || c == '[') {
      const bool object = c == '{';
      const char close = object ? '}' : ']';
      v.type = object ? Json::Type::object : Json::Type::array;
      ++pos;
      skip_blanks();
      if (pos < s.size() && s[pos] == close) {
        ++pos;
        return true;
      }
      for (;;) {
        if (object) {
          skip_blanks();
          if (pos >= s.size() || s[pos] != '"') return fail();
          std::string key;
          if (!string(key)) return false;
          skip_blanks();
          if (pos >= s.size() || s[pos] != ':') return fail();
          ++pos;
          v.keys.push_back(std::move(key));
        }
        v.items.emplace_back();
        if (!value(v.items.back(), depth + 1)) return false;
        skip_blanks();
        if (pos >= s.size()) return fail();
        if (s[pos] == ',') {
          ++pos;
          continue;
        }
        if (s[pos] == close) {
          ++pos;
          return true;
        }
        return fail();
      }
    }
    if (c == 't') {
      v.type = Json::Type::boolean;
      return literal("true");
    }
    if (c == 'f') {
      v.type = Json::Type::boolean;
      return literal("false");
    }
    if (c == 'n') {
      v.type = Json::Type::null;
      return literal("null");
    }
    // A number: its text, checked when a field takes it.
    const std::size_t from = pos;
    while (pos < s.size() && (s[pos] == '-' || s[pos] == '+' || s[pos] == '.' || s[pos] == 'e' ||
                              s[pos] == 'E' || (s[pos] >= '0' && s[pos] <= '9')))
      ++pos;
    if (pos == from) return fail();
    v.type = Json::Type::number;
    v.text = std::string(s.substr(from, pos - from));
    return true;
  }
};

bool is_driver_object(const Json& v) {
  if (v.type != Json::Type::object) return false;
  for (const std::string& k : v.keys) {
    const FieldName* n = field_named(k);
    if (n != nullptr && n->target == Target::number) return true;
  }
  return false;
}

bool json_record(const Json& v, std::vector<Record>& out, Fault& f) {
  Record r{{}, v.line};
  for (std::size_t i = 0; i < v.keys.size(); ++i) {
    const FieldName* name = field_named(v.keys[i]);
    if (name == nullptr) continue;
    const Json& item = v.items[i];
    if (item.type == Json::Type::null) continue;
    if (item.type != Json::Type::string && item.type != Json::Type::number) {
      f = fault(DriverFileError::bad_number, item.line, name->name);
      return false;
    }
    if (!store(r, *name, item.text, default_factor(kProgramUnits, name->field),
               item.type == Json::Type::string, false, item.line, f))
      return false;
  }
  out.push_back(std::move(r));
  return true;
}

bool read_json(std::string_view text, std::vector<Record>& out, Fault& f) {
  JsonReader reader;
  reader.s = text;
  Json top;
  if (!reader.value(top, 0)) {
    f = reader.f;
    return false;
  }
  reader.skip_blanks();
  if (reader.pos != text.size()) {
    f = fault(DriverFileError::malformed, reader.line);
    return false;
  }
  const auto collect = [&](const Json& holder) {
    for (const Json& item : holder.items)
      if (is_driver_object(item) && !json_record(item, out, f)) return false;
    return true;
  };
  if (is_driver_object(top)) return json_record(top, out, f);
  if (top.type == Json::Type::array) return collect(top);
  if (top.type == Json::Type::object) {
    for (const Json& item : top.items) {
      if (is_driver_object(item)) {
        if (!json_record(item, out, f)) return false;
      } else if (item.type == Json::Type::array && !collect(item)) {
        return false;
      }
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// XML: every <speaker .../> element (or <speaker ...>) anywhere, its
// attributes the fields. Comments, declarations and other elements are
// skipped; an element that does not close is malformed.

int lines_through(std::string_view s, std::size_t from, std::size_t to, int line) {
  for (std::size_t i = from; i < to && i < s.size(); ++i)
    if (s[i] == '\n') ++line;
  return line;
}

std::string xml_decoded(std::string_view v) {
  std::string out;
  std::size_t i = 0;
  while (i < v.size()) {
    if (v[i] != '&') {
      out += v[i++];
      continue;
    }
    const std::size_t semi = v.find(';', i);
    if (semi == std::string_view::npos || semi - i > 10) {
      out += v[i++];
      continue;
    }
    const std::string_view name = v.substr(i + 1, semi - i - 1);
    std::string rep;
    if (name == "amp") rep = "&";
    else if (name == "lt") rep = "<";
    else if (name == "gt") rep = ">";
    else if (name == "quot") rep = "\"";
    else if (name == "apos") rep = "'";
    else if (name.size() > 1 && name[0] == '#') {
      unsigned cp = 0;
      bool ok = true;
      const bool hex = name[1] == 'x' || name[1] == 'X';
      const std::string_view digits = name.substr(hex ? 2 : 1);
      if (digits.empty()) ok = false;
      for (char c : digits) {
        unsigned d = 0;
        if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
        else if (hex && c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
        else ok = false;
        cp = cp * (hex ? 16 : 10) + d;
        if (cp > 0x10FFFF) ok = false;
        if (!ok) break;
      }
      if (ok && cp != 0 && !(cp >= 0xD800 && cp < 0xE000)) append_utf8(rep, cp);
      else ok = false;
      if (!ok) rep.clear();
    }
    if (rep.empty()) {
      out += v[i++];
      continue;
    }
    out += rep;
    i = semi + 1;
  }
  return out;
}

bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == ':' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

bool read_xml(std::string_view s, std::vector<Record>& out, Fault& f) {
  std::size_t pos = 0;
  int line = 1;
  for (;;) {
    const std::size_t lt = s.find('<', pos);
    if (lt == std::string_view::npos) return true;
    line = lines_through(s, pos, lt, line);
    pos = lt;
    const auto skip_to = [&](std::string_view end) {
      const std::size_t e = s.find(end, pos);
      if (e == std::string_view::npos) {
        f = fault(DriverFileError::malformed, line);
        return false;
      }
      line = lines_through(s, pos, e + end.size(), line);
      pos = e + end.size();
      return true;
    };
    if (s.substr(pos, 4) == "<!--") {
      if (!skip_to("-->")) return false;
      continue;
    }
    if (s.substr(pos, 9) == "<![CDATA[") {
      if (!skip_to("]]>")) return false;
      continue;
    }
    if (s.substr(pos, 2) == "<?") {
      if (!skip_to("?>")) return false;
      continue;
    }
    if (s.substr(pos, 2) == "<!" || s.substr(pos, 2) == "</") {
      if (!skip_to(">")) return false;
      continue;
    }
    // An element's start tag: its name, then name="value" attributes.
    const int tag_line = line;
    std::size_t i = pos + 1;
    const std::size_t name_from = i;
    while (i < s.size() && is_name_char(s[i])) ++i;
    const std::string_view tag = s.substr(name_from, i - name_from);
    if (tag.empty()) {
      f = fault(DriverFileError::malformed, line);
      return false;
    }
    const bool speaker = equal_ignoring_case(tag, "speaker");
    Record r{{}, tag_line};
    for (;;) {
      while (i < s.size() && text_scan::is_blank(s[i])) {
        if (s[i] == '\n') ++line;
        ++i;
      }
      if (i >= s.size()) {
        f = fault(DriverFileError::malformed, line);
        return false;
      }
      if (s[i] == '>' || (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '>')) {
        i += s[i] == '>' ? 1 : 2;
        break;
      }
      const std::size_t attr_from = i;
      while (i < s.size() && is_name_char(s[i])) ++i;
      const std::string_view attr = s.substr(attr_from, i - attr_from);
      while (i < s.size() && text_scan::is_blank(s[i])) {
        if (s[i] == '\n') ++line;
        ++i;
      }
      if (attr.empty() || i >= s.size() || s[i] != '=') {
        f = fault(DriverFileError::malformed, line);
        return false;
      }
      ++i;
      while (i < s.size() && text_scan::is_blank(s[i])) {
        if (s[i] == '\n') ++line;
        ++i;
      }
      if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) {
        f = fault(DriverFileError::malformed, line);
        return false;
      }
      const char quote = s[i++];
      const std::size_t close = s.find(quote, i);
      if (close == std::string_view::npos) {
        f = fault(DriverFileError::malformed, line);
        return false;
      }
      const int value_line = line;
      const std::string value = xml_decoded(s.substr(i, close - i));
      line = lines_through(s, i, close, line);
      i = close + 1;
      if (!speaker) continue;
      const FieldName* name = field_named(attr);
      if (name == nullptr) continue;
      if (!store(r, *name, value, default_factor(kXmlUnits, name->field), true, false, value_line,
                 f))
        return false;
    }
    pos = i;
    if (speaker) out.push_back(std::move(r));
  }
}

// ---------------------------------------------------------------------------
// Which kind

DriverFileKind kind_of(std::string_view text) {
  text_scan::LineWalker lines{text};
  std::string_view line;
  while (lines.next(line)) {
    std::string_view section;
    if (is_section(line, section) && equal_ignoring_case(section, "driver"))
      return DriverFileKind::wdr;
  }
  const std::string_view t = trim(text);
  if (t.empty()) return DriverFileKind::none;
  if (t.front() == '{' || t.front() == '[') return DriverFileKind::json_record;
  if (t.front() == '<') return DriverFileKind::xml_speakers;
  text_scan::LineWalker again{t};
  if (again.next(line) && line.find('\t') != std::string_view::npos)
    return DriverFileKind::tab_list;
  return DriverFileKind::none;
}

std::string label_of(const DriverFileData& d) {
  const std::string_view brand = trim(d.brand);
  const std::string_view model = trim(d.model);
  if (brand.empty()) return std::string(model);
  if (model.empty()) return std::string(brand);
  return std::string(brand) + " " + std::string(model);
}

}  // namespace

double driver_field(const DriverFileData& d, DriverField f) {
  return *field_slot(const_cast<DriverFileData&>(d), f);
}

DriverFileResult parse_driver_file(std::string_view text, std::string_view wanted_model) {
  DriverFileResult result;
  text = text_scan::without_bom(text);
  if (trim(text).empty()) {
    result.error = DriverFileError::empty;
    return result;
  }
  result.kind = kind_of(text);
  std::vector<Record> records;
  Fault f;
  bool ok = false;
  switch (result.kind) {
    case DriverFileKind::none:
      result.error = DriverFileError::unknown_kind;
      result.line = 1;
      return result;
    case DriverFileKind::wdr: ok = read_wdr(text, records, f); break;
    case DriverFileKind::tab_list: ok = read_tab_list(text, records, f); break;
    case DriverFileKind::json_record: ok = read_json(text, records, f); break;
    case DriverFileKind::xml_speakers: ok = read_xml(text, records, f); break;
  }
  if (!ok) {
    result.error = f.error;
    result.line = f.line;
    result.detail = f.detail;
    return result;
  }
  if (records.empty()) {
    result.error = DriverFileError::no_driver;
    return result;
  }
  const auto pick = [&](const Record& r) {
    result.outcome = DriverFileOutcome::ok;
    result.driver = r.data;
  };
  const std::string_view wanted = trim(wanted_model);
  if (wanted.empty()) {
    if (records.size() == 1) {
      pick(records.front());
    } else {
      result.outcome = DriverFileOutcome::choose_model;
      for (const Record& r : records) result.models.push_back(label_of(r.data));
    }
    return result;
  }
  for (const bool exact : {true, false}) {
    std::vector<const Record*> matches;
    for (const Record& r : records) {
      const std::string label = label_of(r.data);
      const std::string_view model = trim(r.data.model);
      const bool match = exact ? (model == wanted || label == wanted)
                               : (equal_ignoring_case(model, wanted) ||
                                  equal_ignoring_case(label, wanted));
      if (match) matches.push_back(&r);
    }
    if (matches.size() == 1) {
      pick(*matches.front());
      return result;
    }
    if (matches.size() > 1) {
      result.error = DriverFileError::ambiguous_model;
      for (const Record* r : matches) result.models.push_back(label_of(r->data));
      result.line = matches[1]->line;
      result.detail = std::string(wanted);
      return result;
    }
  }
  result.error = DriverFileError::model_not_found;
  result.detail = std::string(wanted);
  for (const Record& r : records) result.models.push_back(label_of(r.data));
  return result;
}

// ---------------------------------------------------------------------------
// Checks

namespace {

// The bounds past which a value gives its unit away. A value below `low`
// (in the program's unit) is likely in `low_unit`, one above `high` in
// `high_unit`.
struct Plausible {
  DriverField field;
  FieldUnit unit;
  double low;
  FieldUnit low_unit;
  double high;
  FieldUnit high_unit;
};

// Woofers: Sd 10 to 5000 cm^2 (0.022 read as cm^2 is an area in m^2; 22000
// one in mm^2); Xmax 0.05 to 40 mm (0.006 is metres; beyond 40 mm nothing a
// woofer has, past 1000 micrometres); Vas 0.1 to 10000 litres; Le 0.005 to
// 50 mH; Mms 0.5 to 2000 g; Cms 0.01 to 100 mm/N.
constexpr Plausible kPlausible[] = {
    {DriverField::sd, FieldUnit::cm2, 1.0, FieldUnit::m2, 5000.0, FieldUnit::mm2},
    {DriverField::xmax, FieldUnit::mm, 0.05, FieldUnit::m, 40.0, FieldUnit::none},
    {DriverField::vas, FieldUnit::litre, 0.1, FieldUnit::m3, 10000.0, FieldUnit::cm3},
    {DriverField::le, FieldUnit::mh, 0.005, FieldUnit::h, 50.0, FieldUnit::uh},
    {DriverField::mms, FieldUnit::g, 0.5, FieldUnit::kg, 2000.0, FieldUnit::mg},
    {DriverField::cms, FieldUnit::mm_per_n, 0.01, FieldUnit::m_per_n, 100.0, FieldUnit::um_per_n},
};

ConsistencyFinding finding(ConsistencyCheck c, double stated, double against, double tolerance) {
  const double diff = 100.0 * (stated - against) / against;
  return ConsistencyFinding{c, stated, against, diff, !(std::abs(diff) <= tolerance)};
}

}  // namespace

std::vector<UnitSuspicion> unit_suspicions(const DriverFileData& d) {
  std::vector<UnitSuspicion> out;
  for (const Plausible& p : kPlausible) {
    const double v = driver_field(d, p.field);
    if (!positive(v)) continue;
    if (v < p.low) out.push_back(UnitSuspicion{p.field, v, p.unit, p.low_unit});
    else if (v > p.high) {
      // Xmax past 40 mm: micrometres once it is past 1000.
      FieldUnit likely = p.high_unit;
      if (p.field == DriverField::xmax && v >= 1000.0) likely = FieldUnit::um;
      out.push_back(UnitSuspicion{p.field, v, p.unit, likely});
    }
  }
  return out;
}

double air_stiffness_pa() {
  // The model's air.
  const double c = sound_speed_m_per_s();
  return kAirDensity * c * c;
}

std::vector<ConsistencyFinding> consistency_checks(const DriverFileData& d,
                                                   double tolerance_percent) {
  std::vector<ConsistencyFinding> out;
  if (positive(d.qts) && positive(d.qes) && positive(d.qms))
    out.push_back(finding(ConsistencyCheck::qts_from_qes_qms, d.qts,
                          d.qes * d.qms / (d.qes + d.qms), tolerance_percent));
  if (positive(d.fs_hz) && positive(d.mms_g) && positive(d.cms_mm_per_n)) {
    const double mms = d.mms_g * 1e-3, cms = d.cms_mm_per_n * 1e-3;
    out.push_back(finding(ConsistencyCheck::fs_from_mms_cms, d.fs_hz,
                          1.0 / (2.0 * std::numbers::pi * std::sqrt(mms * cms)),
                          tolerance_percent));
  }
  if (positive(d.vas_l) && positive(d.sd_cm2) && positive(d.cms_mm_per_n)) {
    const double sd = d.sd_cm2 * 1e-4, cms = d.cms_mm_per_n * 1e-3;
    out.push_back(finding(ConsistencyCheck::vas_from_sd_cms, d.vas_l,
                          air_stiffness_pa() * sd * sd * cms * 1000.0, tolerance_percent));
  }
  return out;
}

std::vector<ConsistencyFinding> compare_with_log(const DriverFileData& d,
                                                 const LogDriverValues& log,
                                                 double tolerance_percent) {
  std::vector<ConsistencyFinding> out;
  const std::pair<ConsistencyCheck, std::pair<double, double>> pairs[] = {
      {ConsistencyCheck::fs_against_log, {d.fs_hz, log.fs_hz}},
      {ConsistencyCheck::qts_against_log, {d.qts, log.qts}},
      {ConsistencyCheck::qes_against_log, {d.qes, log.qes}},
      {ConsistencyCheck::vas_against_log, {d.vas_l, log.vas_l}},
  };
  for (const auto& [check, values] : pairs)
    if (positive(values.first) && positive(values.second))
      out.push_back(finding(check, values.first, values.second, tolerance_percent));
  return out;
}
