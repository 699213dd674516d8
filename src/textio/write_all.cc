#include "textio/write_all.h"

#include <cerrno>

#include "platform/platform.h"

int write_all(int fd, std::string_view text, void (*on_stop)()) {
  while (!text.empty()) {
    const platform::Result<std::size_t> written =
        platform::write_some(fd, text.data(), text.size(), on_stop);
    if (!written.ok()) return written.error;
    if (written.value == 0) return EIO;  // not expected for a non-empty write; do not spin
    text.remove_prefix(written.value);
  }
  return 0;
}
