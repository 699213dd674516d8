#include "textio/out_stream.h"

#include <cstdint>

#include "platform/platform.h"
#include "textio/run_end.h"
#include "textio/write_all.h"

namespace {

bool write_whole(OutStream& out, const char* p, std::size_t n) {
  const int failed = write_all(out.fd, std::string_view(p, n), act_on_signal);
  if (failed == 0) return true;
  if (out.error == 0) out.error = failed;
  return false;
}

}  // namespace

// The pending bytes leave the buffer as they reach the descriptor: a signal
// that ends the run between two partial writes (act_on_signal throws then)
// must not have the flush at the end of the run show the written part again.
bool out_flush(OutStream& out) {
  if (out.error != 0) {
    out.pending.clear();
    return false;
  }
  while (!out.pending.empty()) {
    const platform::Result<std::size_t> w =
        platform::write_some(out.fd, out.pending.data(), out.pending.size(), act_on_signal);
    if (!w.ok()) {
      out.error = w.error;
      out.pending.clear();
      return false;
    }
    const bool short_write = w.value < out.pending.size();
    out.pending.erase(0, w.value);
    // A blocking write comes back short when a signal cut it.
    if (short_write) act_on_signal();
  }
  return true;
}

bool out_put(OutStream& out, std::string_view bytes) {
  if (out.pending.size() + bytes.size() > kOutBufferSize) {
    if (!out_flush(out)) return false;
    if (bytes.size() > kOutBufferSize) {
      return out.error == 0 && write_whole(out, bytes.data(), bytes.size());
    }
  }
  if (out.pending.capacity() < kOutBufferSize) out.pending.reserve(kOutBufferSize);
  out.pending.append(bytes);
  return out.error == 0;
}
