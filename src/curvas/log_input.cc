#include "curvas/log_input.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/platform.h"

namespace curvas {

namespace {

const char* const kTooBig = "arquivo grande demais para um registro (mais de 64 MiB)";

}  // namespace

bool open_log_input(const std::string& path, LogInput& in, std::string& error) {
  in = LogInput{};
  in.fd = platform::open_for_reading(path);
  if (in.fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  // A regular file says its size: one too large is refused before reading.
  std::uint64_t size = 0;
  if (platform::regular_file_size(in.fd, size) && size > kMaxLogBytes) {
    error = kTooBig;
    close_log_input(in);
    return false;
  }
  return true;
}

void close_log_input(LogInput& in) {
  if (in.fd >= 0) platform::close_descriptor(in.fd);
  in.fd = -1;
}

LogChunkSource log_chunks(LogInput& in) {
  return [&in](std::string& chunk, std::string& error) {
    constexpr std::size_t kChunk = 65536;
    chunk.resize(kChunk);
    const std::int64_t got = platform::read_some(in.fd, chunk.data(), kChunk);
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
  };
}

}  // namespace curvas
