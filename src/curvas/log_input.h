// Reading a design log from its file: the bytes in chunks, as the log
// reader asks for them, never more than a log may hold.
#pragma once

#include <string>

#include "logread/design_log_reader.h"

namespace curvas {

// The most a log may hold: a run's log of half a million designs is less.
// A longer file (or an endless one, such as a device) is refused once this
// much has been read.
inline constexpr unsigned long long kMaxLogBytes = 64ull << 20;  // 64 MiB

struct LogInput {
  int fd = -1;
  unsigned long long read = 0;  // bytes handed on so far
};

// Opens the log; false with `error` (the system's reason) when it cannot.
bool open_log_input(const std::string& path, LogInput& in, std::string& error);
void close_log_input(LogInput& in);

// The source the log reader pulls from: 64 KiB at a time.
LogChunkSource log_chunks(LogInput& in);

}  // namespace curvas
