// Reading a small data file (a driver file, a measurement) whole, never
// more than a limit: a longer file, or an endless one such as a device, is
// refused once that much has been read.
#pragma once

#include <cstddef>
#include <string>

// Driver files and measurements are a few kilobytes; a driver database a
// few hundred.
inline constexpr std::size_t kMaxDataFileBytes = 1u << 20;  // 1 MiB

enum class SmallFileError { none, cannot_open, cannot_read, too_big };

struct SmallFileResult {
  SmallFileError error = SmallFileError::none;
  int system_error = 0;  // errno of cannot_open and cannot_read
  std::string text;      // the bytes, when there is no error
};

SmallFileResult read_small_file(const std::string& path,
                                std::size_t max_bytes = kMaxDataFileBytes);
