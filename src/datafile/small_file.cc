#include "datafile/small_file.h"

#include <cerrno>
#include <cstdint>
#include <utility>

#include "platform/platform.h"

SmallFileResult read_small_file(const std::string& path, std::size_t max_bytes) {
  SmallFileResult r;
  const int fd = platform::open_for_reading(path);
  if (fd < 0) {
    r.error = SmallFileError::cannot_open;
    r.system_error = errno;
    return r;
  }
  std::uint64_t size = 0;
  if (platform::regular_file_size(fd, size) && size > max_bytes) {
    platform::close_descriptor(fd);
    r.error = SmallFileError::too_big;
    return r;
  }
  // Read up to one byte past the limit: a file that gives it is too big.
  std::string buf(max_bytes + 1, '\0');
  std::size_t got = 0;
  while (got < buf.size()) {
    const std::int64_t n = platform::read_some(fd, buf.data() + got, buf.size() - got);
    if (n < 0) {
      r.error = SmallFileError::cannot_read;
      r.system_error = errno;
      platform::close_descriptor(fd);
      return r;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  platform::close_descriptor(fd);
  if (got > max_bytes) {
    r.error = SmallFileError::too_big;
    return r;
  }
  buf.resize(got);
  r.text = std::move(buf);
  return r;
}
