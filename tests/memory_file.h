// Anonymous in-memory files: a descriptor to feed bytes to an input stream
// or to catch what an output stream writes.
#pragma once

#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

// A memory file holding `bytes`, positioned at its start; -1 on failure.
inline int memory_file(std::string_view bytes = {}) {
  int fd = ::memfd_create("calcaixa-test", MFD_CLOEXEC);
  if (fd < 0) return -1;
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      ::close(fd);
      return -1;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::lseek(fd, 0, SEEK_SET) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Every byte the file holds, whatever its position.
inline std::string all_bytes(int fd) {
  std::string bytes;
  char buf[4096];
  for (off_t at = 0;;) {
    ssize_t n = ::pread(fd, buf, sizeof buf, at);
    if (n <= 0) return bytes;
    bytes.append(buf, static_cast<std::size_t>(n));
    at += n;
  }
}
