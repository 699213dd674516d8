#include "datafile/small_file.h"

#include <cstdint>
#include <utility>

#include "platform/platform.h"

SmallFileResult read_small_file(const std::string& path, std::size_t max_bytes) {
  SmallFileResult r;
  const platform::Result<int> opened = platform::open_for_reading(path);
  if (!opened.ok()) {
    r.error = SmallFileError::cannot_open;
    r.system_error = opened.error;
    return r;
  }
  const int fd = opened.value;
  const platform::Result<std::uint64_t> size = platform::regular_file_size(fd);
  if (size.ok() && size.value > max_bytes) {
    platform::close_descriptor(fd);
    r.error = SmallFileError::too_big;
    return r;
  }
  // Read up to one byte past the limit: a file that gives it is too big.
  std::string buf(max_bytes + 1, '\0');
  std::size_t got = 0;
  while (got < buf.size()) {
    const platform::Result<std::size_t> n =
        platform::read_some(fd, buf.data() + got, buf.size() - got);
    if (!n.ok()) {
      r.error = SmallFileError::cannot_read;
      r.system_error = n.error;
      platform::close_descriptor(fd);
      return r;
    }
    if (n.value == 0) break;
    got += n.value;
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
