#include "curvas/log_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

const char* const kTooBig = "arquivo grande demais para um registro (mais de 64 MiB)";

}  // namespace

bool open_log_input(const std::string& path, LogInput& in, std::string& error) {
  in = LogInput{};
  in.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in.fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  // A regular file says its size: one too large is refused before reading.
  struct stat st;
  if (::fstat(in.fd, &st) == 0 && S_ISREG(st.st_mode) &&
      static_cast<unsigned long long>(st.st_size) > kMaxLogBytes) {
    error = kTooBig;
    close_log_input(in);
    return false;
  }
  return true;
}

void close_log_input(LogInput& in) {
  if (in.fd >= 0) ::close(in.fd);
  in.fd = -1;
}

LogChunkSource log_chunks(LogInput& in) {
  return [&in](std::string& chunk, std::string& error) {
    constexpr std::size_t kChunk = 65536;
    chunk.resize(kChunk);
    for (;;) {
      const ssize_t got = ::read(in.fd, chunk.data(), kChunk);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        error = std::strerror(errno);
        chunk.clear();
        return false;
      }
      chunk.resize(static_cast<std::size_t>(got));
      in.read += static_cast<unsigned long long>(got);
      if (in.read > kMaxLogBytes) {
        error = kTooBig;
        chunk.clear();
        return false;
      }
      return true;
    }
  };
}
