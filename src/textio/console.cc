#include "textio/console.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "textio/text_file.h"

Console console;

namespace {

// Before the program blocks on the keyboard every record written so far
// goes to disk, and then the prompt goes out: whatever the user has seen is
// on disk, however the process ends while it waits.
void before_keyboard_wait() {
  save_written_files();
  out_flush(console.out);
}

}  // namespace

int open_closed_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lower descriptors are open by now, so this one is the lowest free.
    int got = ::open("/dev/null", O_RDWR);
    if (got < 0) return errno;
    if (got != fd) {
      ::dup2(got, fd);
      ::close(got);
    }
  }
  return 0;
}

void console_ready() {
  console.out.fd = STDOUT_FILENO;
  console.keyboard.fd = STDIN_FILENO;
  console.keyboard.before_wait = &before_keyboard_wait;
  console.keyboard.watch_signals = true;
  // The console shows UTF-8 when the output is a terminal; the terminal's
  // keyboard then sends UTF-8 too.
  console.utf8 = ::isatty(STDOUT_FILENO) == 1;
  console.typed_utf8 = console.utf8 && ::isatty(STDIN_FILENO) == 1;
  console.keyboard.utf8_bit = console.typed_utf8 ? 0x80 : 0;
}

void console_flush() { out_flush(console.out); }
