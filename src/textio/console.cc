#include "textio/console.h"

#include <unistd.h>

Console console;

void console_ready() {
  console.out.fd = STDOUT_FILENO;
  console.keyboard.fd = STDIN_FILENO;
  console.keyboard.flush_before_wait = &console.out;
  console.keyboard.watch_signals = true;
  console.utf8 = ::isatty(STDOUT_FILENO) == 1;
}

void console_flush() { out_flush(console.out); }
