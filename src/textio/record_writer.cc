#include "textio/record_writer.h"

#include <cstring>

#include "charset/cp850.h"
#include "textio/console.h"
#include "textio/render_real.h"
#include "textio/text_file.h"

namespace {

void send(RecordWriter& w, std::string_view bytes) {
  if (w.file != nullptr) {
    if (!file_put(*w.file, bytes)) end_run_with_file_fault(*w.file, "write");
  } else {
    // A console that does not take the line goes unnoticed; the dialogue
    // goes on and the files are still written.
    out_put(w.console->out, bytes);
  }
}

// The part of append for bytes that do not fit the line buffer: the line
// so far goes out in pieces. Out of line, so that append, on the path of
// every item, stays small.
[[gnu::noinline]] void append_beyond_capacity(RecordWriter& w, const char* p, std::size_t n) {
  if (w.length + n > kLineCapacity) {
    send(w, std::string_view(w.line, w.length));
    w.length = 0;
  }
  if (n > kLineCapacity) {
    send(w, std::string_view(p, n));
    return;
  }
  std::memcpy(w.line + w.length, p, n);
  w.length += n;
}

void append(RecordWriter& w, const char* p, std::size_t n) {
  if (w.length + n > kLineCapacity) {
    append_beyond_capacity(w, p, n);
    return;
  }
  std::memcpy(w.line + w.length, p, n);
  w.length += n;
}

void append_char(RecordWriter& w, char c) { append(w, &c, 1); }

// The console gets a bare line feed on every system (a terminal or console
// starts a new line on it, and a pipe gets the same bytes everywhere); the
// files keep carriage return + line feed, as the files users already have do.
void hand_line(RecordWriter& w) {
  if (w.file != nullptr) {
    append(w, "\r\n", 2);
  } else {
    append_char(w, '\n');
  }
  send(w, std::string_view(w.line, w.length));
  w.length = 0;
  w.column = 0;
}

void break_if_needed(RecordWriter& w, int width) {
  if (w.column > 0 && w.column + width >= kLineLimit) hand_line(w);
}

void append_text(RecordWriter& w, std::string_view text, bool typed) {
  break_if_needed(w, static_cast<int>(text.size()));
  if (w.column == 0) {
    append_char(w, ' ');
    w.column = 1;
  }
  // On a terminal the console shows UTF-8: the program's texts are
  // converted, and so is what the user typed once it was decoded into code
  // page 850. Bytes taken as they came go out unchanged.
  bool as_utf8 = w.console != nullptr && (typed ? w.console->typed_utf8 : w.console->utf8);
  if (as_utf8) {
    std::string utf8;
    append_cp850_as_utf8(utf8, text);
    append(w, utf8.data(), utf8.size());
  } else {
    append(w, text.data(), text.size());
  }
  w.column += static_cast<int>(text.size());
}

void start(RecordWriter& w, Console* console, TextFile* file) {
  w.console = console;
  w.file = file;
  w.length = 0;
  w.column = 0;
}

}  // namespace

void begin_record(RecordWriter& w, Console& console) { start(w, &console, nullptr); }

void begin_record(RecordWriter& w, TextFile& file) { start(w, nullptr, &file); }

void put_text(RecordWriter& w, std::string_view text) { append_text(w, text, false); }

void put_typed_text(RecordWriter& w, std::string_view text) { append_text(w, text, true); }

void put_integer(RecordWriter& w, std::int32_t value) {
  // The magnitude in unsigned arithmetic, so that the most negative value
  // has its ten digits.
  std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value)
                                      : static_cast<std::uint32_t>(value);
  char digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  break_if_needed(w, n);
  char text[12];
  int len = 0;
  text[len++] = ' ';
  if (value < 0) text[len++] = '-';
  while (n > 0) text[len++] = digits[--n];
  append(w, text, static_cast<std::size_t>(len));
  w.column += len;
}

void put_real(RecordWriter& w, float value) {
  char text[kRealTextMax];
  std::size_t n = render_real(value, text);
  break_if_needed(w, static_cast<int>(n));
  append(w, text, n);
  w.column += static_cast<int>(n);
}

void end_record(RecordWriter& w) { hand_line(w); }

void empty_record(Console& console) {
  RecordWriter w;
  begin_record(w, console);
  end_record(w);
}

void text_record(Console& console, std::string_view text) {
  RecordWriter w;
  begin_record(w, console);
  put_text(w, text);
  end_record(w);
}

void text_record(TextFile& file, std::string_view text) {
  RecordWriter w;
  begin_record(w, file);
  put_text(w, text);
  end_record(w);
}

namespace {

template <typename Target>
void labelled_real(Target& target, std::string_view label, float value, std::string_view unit) {
  RecordWriter w;
  begin_record(w, target);
  put_text(w, label);
  put_real(w, value);
  if (!unit.empty()) put_text(w, unit);
  end_record(w);
}

}  // namespace

void real_record(Console& console, std::string_view label, float value, std::string_view unit) {
  labelled_real(console, label, value, unit);
}

void real_record(TextFile& file, std::string_view label, float value, std::string_view unit) {
  labelled_real(file, label, value, unit);
}
