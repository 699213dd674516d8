#include "textio/console.h"

#include <string>

#include "platform/platform.h"
#include "textio/write_all.h"

Console console;

namespace {

// Before the program blocks on the keyboard it does what it must (the
// dialogue puts every record written so far on disk), and then the prompt
// goes out: whatever the user has seen is done, however the process ends
// while it waits.
void before_keyboard_wait() {
  if (console.before_keyboard_wait != nullptr) console.before_keyboard_wait();
  out_flush(console.out);
}

void write_error_line(std::string_view text) {
  std::string line(text);
  line += '\n';
  write_all(platform::kStandardError, line);  // nothing more can be said if it is refused
}

}  // namespace

int open_closed_standard_descriptors() { return platform::open_closed_standard_descriptors(); }

void console_ready() {
  console.out.fd = platform::kStandardOutput;
  console.keyboard.fd = platform::kStandardInput;
  console.keyboard.before_wait = &before_keyboard_wait;
  console.keyboard.watch_signals = true;
  // The console shows UTF-8 when the output is a terminal; the terminal's
  // keyboard then sends UTF-8 too.
  console.utf8 = platform::is_terminal(platform::kStandardOutput);
  console.keyboard_terminal = platform::is_terminal(platform::kStandardInput);
  console.typed_utf8 = console.utf8 && console.keyboard_terminal;
  console.keyboard.utf8_bit = console.typed_utf8 ? 0x80 : 0;
}

void console_flush() { out_flush(console.out); }

int end_run(const RunEnd& end, void (*close_files)()) {
  hold_signals(true);
  if (!end.message.empty()) write_error_line(end.message);
  if (close_files != nullptr) close_files();
  console_flush();
  hold_signals(false);
  return end.status;
}
