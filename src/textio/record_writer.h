// Records: the only way the program writes a line. A record is a list of
// text, integer and real items laid out by fixed rules: a text or integer
// starting a line gets one blank before it, a real brings its own two
// leading characters, and an item that would reach column 80 starts a new
// line. Each finished line goes to its stream whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct Console;
struct TextFile;

inline constexpr int kLineLimit = 80;

// Room for one line as written. The program's longest line is well below
// 300 bytes even as UTF-8; a longer one would go out in pieces.
inline constexpr std::size_t kLineCapacity = 1024;

struct RecordWriter {
  Console* console = nullptr;  // target: the console output ...
  TextFile* file = nullptr;    // ... or one of the program's files
  char line[kLineCapacity];    // the current line, as it will be written
  std::size_t length = 0;      // bytes in `line`
  int column = 0;              // characters of the current line
};

void begin_record(RecordWriter& w, Console& console);
void begin_record(RecordWriter& w, TextFile& file);

// A text item of the program: code page 850, shown as UTF-8 on a terminal.
void put_text(RecordWriter& w, std::string_view text);
// A text item of what the user typed: shown as UTF-8 on the console when
// the keyboard's UTF-8 was decoded into code page 850, otherwise written
// unchanged; written unchanged into files.
void put_typed_text(RecordWriter& w, std::string_view text);
void put_integer(RecordWriter& w, std::int32_t value);
void put_real(RecordWriter& w, float value);
void end_record(RecordWriter& w);

// A record without items: an empty line.
void empty_record(Console& console);
// A record of one program text.
void text_record(Console& console, std::string_view text);
void text_record(TextFile& file, std::string_view text);
// A record of a program text, a real, and a unit text when one is given.
void real_record(Console& console, std::string_view label, float value, std::string_view unit = {});
void real_record(TextFile& file, std::string_view label, float value, std::string_view unit = {});
