// Buffered output over a descriptor of the platform layer. Whole lines go
// in; the buffer goes out in large writes, never split inside a line unless
// the line alone is larger than the buffer.
#pragma once

#include <string>
#include <string_view>

struct OutStream {
  int fd = -1;
  std::string pending;  // bytes taken but not yet written
  int error = 0;        // errno of the first failed write, 0 while all is well
};

inline constexpr std::size_t kOutBufferSize = 64 * 1024;

// Takes `bytes`; writes the buffer out first when they would not fit.
// Returns false once a write to the descriptor has failed.
bool out_put(OutStream& out, std::string_view bytes);

// Writes every pending byte. Returns false when a write failed; the pending
// bytes are then dropped.
bool out_flush(OutStream& out);
