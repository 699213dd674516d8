// Record layout: blanks, number spelling, line breaks at column 80, line
// ends of the console and of files, and the terminal's UTF-8 view of the
// program's code page 850 texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "memory_file.h"
#include "textio/console.h"
#include "textio/record_writer.h"
#include "textio/text_file.h"

namespace {

// One item of a record.
struct Item {
  // Kind selects which RecordWriter call put_items makes for the item; only the field matching the
  // kind is read, and the others keep their defaults.
  enum class Kind { text, typed_text, integer, real } kind;
  std::string text;
  std::int32_t integer = 0;
  float real = 0.0f;
};

// T wraps program text, which a UTF-8 console shows converted. Typed wraps text as the user typed
// it, which every output keeps as stored bytes.
Item T(std::string text) { return {Item::Kind::text, std::move(text)}; }
Item Typed(std::string text) { return {Item::Kind::typed_text, std::move(text)}; }
Item I(std::int32_t v) { return {Item::Kind::integer, {}, v}; }
Item R(float v) { return {Item::Kind::real, {}, 0, v}; }

std::string rep(std::size_t n, char c) { return std::string(n, c); }
// This overload repeats a whole sequence, so rep(3, "ab") gives "ababab"; the encoding cases use
// it to repeat multi-byte characters.
std::string rep(std::size_t n, const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

// Items are written in vector order, one call each, so an empty vector puts nothing between
// begin_record and end_record.
void put_items(RecordWriter& w, const std::vector<Item>& items) {
  for (const Item& it : items) {
    switch (it.kind) {
      case Item::Kind::text: put_text(w, it.text); break;
      case Item::Kind::typed_text: put_typed_text(w, it.text); break;
      case Item::Kind::integer: put_integer(w, it.integer); break;
      case Item::Kind::real: put_real(w, it.real); break;
    }
  }
}

// The bytes one record writes on a console whose output is a memory file.
std::string on_console(const std::vector<Item>& items, bool utf8) {
  // The console's output descriptor is replaced by a memory file so that the record's bytes can be
  // read back.
  Console c;
  c.out.fd = memory_file();
  c.utf8 = utf8;
  RecordWriter w;
  begin_record(w, c);
  put_items(w, items);
  end_record(w);
  // The flush comes before all_bytes reads the descriptor, and the descriptor is closed only after
  // that read.
  out_flush(c.out);
  std::string bytes = all_bytes(c.out.fd);
  ::close(c.out.fd);
  return bytes;
}

// The bytes one record writes into a file held in memory.
std::string in_file(const std::vector<Item>& items) {
  // This runs the same sequence as on_console but through a TextFile, whose expected bytes are the
  // console's with "\r\n" line ends.
  TextFile f;
  attach_descriptor(f, memory_file());
  RecordWriter w;
  begin_record(w, f);
  put_items(w, items);
  end_record(w);
  file_flush(f);
  std::string bytes = all_bytes(file_descriptor(f));
  ::close(file_descriptor(f));
  return bytes;
}

// A file's line ends: every "\n" of the console's text becomes "\r\n".
std::string crlf(const std::string& lf) {
  // Each '\n' gains a '\r' in front, so "a\nb\n" becomes "a\r\nb\r\n".
  std::string out;
  for (char c : lf) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

struct LayoutCase {
  const char* what;
  std::vector<Item> items;
  std::string lines;  // as the console gets them, "\n" line ends
};

// Every record opens with a blank. Integers take one more blank before them, and reals take a sign
// slot, so -0.0 shows as "  0.".
TEST(RecordWriter, LayoutOnConsoleAndInFiles) {
  const std::string x76 = rep(76, 'x');
  // In the text cases, a line holds 79 characters: 1 + 40 + 38 stays whole, while 1 + 40 + 39
  // starts a new line with a blank. A first item never breaks, however long. An empty text at
  // column 80 still breaks, leaving a lone " ".
  const LayoutCase cases[] = {
      {"no items", {}, "\n"},
      {"one empty text", {T("")}, " \n"},
      {"negative integer", {I(-7)}, " -7\n"},
      {"zero", {I(0)}, " 0\n"},
      {"most negative integer", {I(std::numeric_limits<std::int32_t>::min())}, " -2147483648\n"},
      {"largest integer", {I(std::numeric_limits<std::int32_t>::max())}, " 2147483647\n"},
      {"negative zero", {R(-0.0f)}, "  0.\n"},
      {"text and real", {T("VAS = "), R(50.0f)}, " VAS =   50.\n"},
      {"real between texts", {T("R  ="), R(0.000339f), T(" dB")}, " R  =  0.000338999991 dB\n"},
      {"design heading",
       {T("PROJETO "), I(1), T(") "), Typed("abc       "), T(" -----SELADA-"), I(1), T("----")},
       " PROJETO  1) abc        -----SELADA- 1----\n"},
      {"integers and reals after a text", {T("N"), I(12), R(1.5f), I(-3)}, " N 12  1.5 -3\n"},
      {"nine reals break before the seventh",
       {R(36.15f), R(28.3f), R(0.71f), R(-0.123f), R(45.6f), R(-1.25f), R(31.7f), R(27.04f), R(0.0037f)},
       "  36.1500015  28.2999992  0.709999979 -0.123000003  45.5999985 -1.25\n"
       "  31.7000008  27.0400009  0.0037\n"},
      {"80-character text alone", {T(rep(80, 'a'))}, " " + rep(80, 'a') + "\n"},
      {"text longer than a line buffer", {T(rep(2000, 'b'))}, " " + rep(2000, 'b') + "\n"},
      {"long text after another item", {T("A"), T(rep(100, 'c'))}, " A\n " + rep(100, 'c') + "\n"},
      {"text ending at column 79", {T(rep(40, 'a')), T(rep(38, 'b'))}, " " + rep(40, 'a') + rep(38, 'b') + "\n"},
      {"text reaching column 80", {T(rep(40, 'a')), T(rep(39, 'b'))}, " " + rep(40, 'a') + "\n " + rep(39, 'b') + "\n"},
      {"empty text at column 79", {T(rep(78, 'a')), T("")}, " " + rep(78, 'a') + "\n"},
      {"empty text at column 80", {T(rep(79, 'a')), T("")}, " " + rep(79, 'a') + "\n \n"},
      {"two breaks", {T(rep(50, 'a')), T(rep(50, 'b')), T(rep(50, 'c'))},
       " " + rep(50, 'a') + "\n " + rep(50, 'b') + "\n " + rep(50, 'c') + "\n"},
      {"2-digit integer at column 77", {T(x76), I(12)}, " " + x76 + " 12\n"},
      {"negative 2-digit integer at column 77", {T(x76), I(-12)}, " " + x76 + " -12\n"},
      {"3-digit integer at column 77", {T(x76), I(123)}, " " + x76 + "\n 123\n"},
      {"real ending at column 79", {T(rep(73, 'r')), R(50.0f)}, " " + rep(73, 'r') + "  50.\n"},
      {"real reaching column 80", {T(rep(74, 'r')), R(50.0f)}, " " + rep(74, 'r') + "\n  50.\n"},
      {"integer starting a broken line", {T(rep(78, 'i')), I(5)}, " " + rep(78, 'i') + "\n 5\n"},
  };
  // For these ASCII cases, both console modes must give the same bytes, and the file must give
  // them with CRLF.
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(on_console(c.items, false), c.lines);
    EXPECT_EQ(on_console(c.items, true), c.lines);
    EXPECT_EQ(in_file(c.items), crlf(c.lines));
  }
}

// The same record is described as a UTF-8 terminal shows it and as the stored bytes that every
// other output gets.
struct EncodingCase {
  const char* what;
  std::vector<Item> items;
  std::string terminal;  // on a UTF-8 console
  std::string bytes;     // on any other console: code page 850 as stored
};

// Only program texts on a UTF-8 console are converted. Typed texts, non-UTF-8 consoles and files
// all keep the code page 850 bytes.
TEST(RecordWriter, ProgramTextsShowAsUtf8OnlyOnATerminal) {
  const std::string e_acute = "\xC3\xA9";  // U+00E9, code page 850 0x82
  const EncodingCase cases[] = {
      {"program text", {T("\x82")}, " " + e_acute + "\n", " \x82\n"},
      {"typed text", {Typed("\x82")}, " \x82\n", " \x82\n"},
      {"both in one record", {T("caf\x82 "), Typed("caf\x82")}, " caf" + e_acute + " caf\x82\n",
       " caf\x82 caf\x82\n"},
      {"accents of the dialogue", {T("Rela\x87\xC6o")}, " Rela\xC3\xA7\xC3\xA3o\n", " Rela\x87\xC6o\n"},
      {"box drawing", {T("\xC4\xB3")}, " \xE2\x94\x80\xE2\x94\x82\n", " \xC4\xB3\n"},
      {"plain text", {T("abc")}, " abc\n", " abc\n"},
      {"columns count characters, not bytes", {T(rep(40, "\x82")), T(rep(38, 'b'))},
       " " + rep(40, e_acute) + rep(38, 'b') + "\n", " " + rep(40, "\x82") + rep(38, 'b') + "\n"},
      {"a break counts characters, not bytes", {T(rep(40, "\x82")), T(rep(39, 'b'))},
       " " + rep(40, e_acute) + "\n " + rep(39, 'b') + "\n", " " + rep(40, "\x82") + "\n " + rep(39, 'b') + "\n"},
      {"long program text", {T(rep(1500, "\x82"))}, " " + rep(1500, e_acute) + "\n", " " + rep(1500, "\x82") + "\n"},
  };
  // The column cases repeat the layout's 40 + 38 and 40 + 39 lines with 40 two-byte characters.
  // The break still falls where it does for ASCII, because columns count characters.
  for (const EncodingCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(on_console(c.items, true), c.terminal);
    EXPECT_EQ(on_console(c.items, false), c.bytes);
    EXPECT_EQ(in_file(c.items), crlf(c.bytes));
  }
}

// One writer serves two records in turn. Each record ends its own line before the next begins.
TEST(RecordWriter, RecordsFollowEachOtherOnFreshLines) {
  Console c;
  c.out.fd = memory_file();
  RecordWriter w;
  begin_record(w, c);
  put_text(w, rep(60, 'a'));
  // 1 + 60 + " 1234567" makes 69 characters, so the integer stays on the first line.
  put_integer(w, 1234567);
  end_record(w);
  begin_record(w, c);
  put_real(w, 2.5f);
  end_record(w);
  // empty_record adds a bare "\n", and text_record adds " fim\n", both after the real's line.
  empty_record(c);
  text_record(c, "fim");
  out_flush(c.out);
  EXPECT_EQ(all_bytes(c.out.fd), " " + rep(60, 'a') + " 1234567\n  2.5\n\n fim\n");
  ::close(c.out.fd);
}

}  // namespace
