#include "datafile/xml_speakers_file.h"

#include <string>
#include <utility>

#include "charset/utf8.h"
#include "datafile/text_scan.h"

namespace {

// The names every format reader shares.
using namespace driver_fields;
using text_scan::equal_ignoring_case;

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

}  // namespace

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
    Record r{{}, tag_line, {}};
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
      // A garbled attribute of a speaker spoils that speaker alone: the
      // fault is noted and the reading goes on after the garbled text's
      // next blank, so that the attributes after it (the model's name
      // among them) are still read.
      const auto garbled = [&] {
        if (!speaker || i >= s.size()) {
          f = fault(DriverFileError::malformed, line);
          return false;
        }
        note_fault(r, fault(DriverFileError::malformed, line, attr));
        if (i == attr_from) ++i;
        while (i < s.size() && !text_scan::is_blank(s[i]) && s[i] != '>' &&
               !(s[i] == '/' && i + 1 < s.size() && s[i + 1] == '>'))
          ++i;
        return true;
      };
      while (i < s.size() && text_scan::is_blank(s[i])) {
        if (s[i] == '\n') ++line;
        ++i;
      }
      if (attr.empty() || i >= s.size() || s[i] != '=') {
        if (!garbled()) return false;
        continue;
      }
      ++i;
      while (i < s.size() && text_scan::is_blank(s[i])) {
        if (s[i] == '\n') ++line;
        ++i;
      }
      if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) {
        if (!garbled()) return false;
        continue;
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
      store_or_note(r, *name, value, default_factor(kXmlUnits, name->field), true, false,
                    value_line);
    }
    pos = i;
    if (speaker) out.push_back(std::move(r));
  }
}
