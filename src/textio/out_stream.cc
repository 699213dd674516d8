#include "textio/out_stream.h"

#include <cerrno>
#include <unistd.h>

#include "textio/run_end.h"

namespace {

bool write_all(OutStream& out, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(out.fd, p, n);
    if (w < 0) {
      if (errno == EINTR) {
        act_on_signal();
        continue;
      }
      if (out.error == 0) out.error = errno;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

}  // namespace

bool out_flush(OutStream& out) {
  if (out.pending.empty()) return out.error == 0;
  bool ok = out.error == 0 && write_all(out, out.pending.data(), out.pending.size());
  out.pending.clear();
  return ok;
}

bool out_put(OutStream& out, std::string_view bytes) {
  if (out.pending.size() + bytes.size() > kOutBufferSize) {
    if (!out_flush(out)) return false;
    if (bytes.size() > kOutBufferSize) {
      return out.error == 0 && write_all(out, bytes.data(), bytes.size());
    }
  }
  if (out.pending.capacity() < kOutBufferSize) out.pending.reserve(kOutBufferSize);
  out.pending.append(bytes);
  return out.error == 0;
}
