#include "curvas/log_input.h"

#include <cstdint>
#include <cstring>

#include "platform/platform.h"
#include "report/wording.h"

namespace curvas {

bool open_log_input(const std::string& path, LogInput& in, std::string& error) {
  in = LogInput{};
  const platform::Result<int> opened = platform::open_for_reading(path);
  if (!opened.ok()) {
    error = std::strerror(opened.error);
    return false;
  }
  in.fd = opened.value;
  // A regular file says its size: one too large is refused before reading.
  const platform::Result<std::uint64_t> size = platform::regular_file_size(in.fd);
  if (size.ok() && size.value > kMaxLogBytes) {
    error = log_too_big_text(kMaxLogBytes);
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
    const platform::Result<std::size_t> got = platform::read_some(in.fd, chunk.data(), kChunk);
    if (!got.ok()) {
      error = std::strerror(got.error);
      chunk.clear();
      return false;
    }
    chunk.resize(got.value);
    in.read += static_cast<unsigned long long>(got.value);
    if (in.read > kMaxLogBytes) {
      error = log_too_big_text(kMaxLogBytes);
      chunk.clear();
      return false;
    }
    return true;
  };
}

}  // namespace curvas
