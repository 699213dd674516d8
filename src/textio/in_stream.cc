#include "textio/in_stream.h"

#include <algorithm>
#include <cstdint>

#include "charset/cp850.h"
#include "charset/utf8.h"
#include "platform/platform.h"
#include "textio/run_end.h"

namespace {

bool keyboard_has_input(const InStream& in) { return platform::has_input_now(in.fd); }

// Waits until the keyboard has input. When the wait would block, the
// before-wait step runs first, so that every prompt is visible and every
// record written is on disk before the user answers.
void wait_for_keyboard(InStream& in) {
  if (keyboard_has_input(in)) return;
  if (in.before_wait != nullptr) in.before_wait();
  // A stop signal wakes the wait, and act_on_signal ends the run then.
  platform::wait_for_input(in.fd, &act_on_signal);
}

bool fill(InStream& in) {
  if (in.raw_end) return false;
  if (!in.buf) in.buf = std::make_unique<char[]>(kInBufferSize);
  if (in.watch_signals) {
    act_on_signal();
    wait_for_keyboard(in);
  }
  const std::size_t size = std::clamp<std::size_t>(in.read_size, 1, kInBufferSize);
  // A signal that cuts the read short is acted on inside it.
  const platform::Result<std::size_t> n =
      platform::read_some(in.fd, in.buf.get(), size, act_on_signal);
  if (!n.ok() || n.value == 0) {
    if (!n.ok()) in.error = n.error;
    // A signal that came with the end of the input or the failed read
    // is what ends the run.
    if (in.watch_signals) act_on_signal();
    in.raw_end = true;
    in.pos = in.len = 0;
    return false;
  }
  in.pos = 0;
  in.len = n.value;
  return true;
}

int raw_get(InStream& in) {
  if (in.pos == in.len && !fill(in)) return kEnd;
  return static_cast<unsigned char>(in.buf[in.pos++]);
}

// The next byte, left unread; kEnd at the end of the input.
int raw_peek(InStream& in) {
  if (in.pos == in.len && !fill(in)) return kEnd;
  return static_cast<unsigned char>(in.buf[in.pos]);
}

// The character of the UTF-8 sequence that begins with `lead` (a byte from
// 0x80 up), as its code page 850 byte. A byte that cannot begin a sequence,
// a sequence cut short (the byte that cut it is read on its own), an
// overlong form, a surrogate and a character the code page lacks give '?'.
// Kept out of line, so that in_get_slow stays as light as it was for input
// that is not decoded.
[[gnu::noinline]] int decode_utf8(InStream& in, int lead) {
  const std::size_t length = utf8_sequence_length(static_cast<unsigned char>(lead));
  if (length < 2) return '?';
  char bytes[4] = {static_cast<char>(lead)};
  for (std::size_t i = 1; i < length; ++i) {
    const int b = raw_peek(in);
    if (b == kEnd || !utf8_continuation(static_cast<unsigned char>(b))) return '?';
    ++in.pos;
    ++in.last_raw;
    bytes[i] = static_cast<char>(b);
  }
  std::uint32_t cp = 0;
  if (utf8_sequence(std::string_view(bytes, length), 0, cp) == 0) return '?';
  return cp850_byte(cp);
}

}  // namespace

namespace {

int take(InStream& in) {
  if (in.pushed != kNothing) {
    int c = in.pushed;
    in.last_raw = in.pushed_raw;
    in.pushed = kNothing;
    return c;
  }
  int c = raw_get(in);
  in.last_raw = 1;
  // Only carriage return + line feed ends a line. A carriage return at the
  // end of what has come so far waits for the next byte, so that the same
  // bytes read the same however they were sent.
  if (c == '\r' && raw_peek(in) == '\n') {
    ++in.pos;
    in.last_raw = 2;
    return '\n';
  }
  if (c >= 0x80 && in.utf8_bit != 0) return decode_utf8(in, c);
  if (c == kEnd) {
    in.last_raw = 0;
    in.ended = true;
  }
  return c;
}

void note_taken(std::string& line, int c) {
  if (!line.empty() && line.back() == '\n') line.clear();
  line.push_back(static_cast<char>(c));
}

}  // namespace

int in_get_slow(InStream& in) {
  int c = take(in);
  if (in.line_seen != nullptr && c != kEnd) note_taken(*in.line_seen, c);
  return c;
}

std::size_t in_skip_plain(InStream& in, std::string_view stops) {
  if (in.pushed != kNothing || in.line_seen != nullptr || in.pos >= in.len) return 0;
  bool stop[256] = {};
  stop['\r'] = true;
  for (char s : stops) stop[static_cast<unsigned char>(s)] = true;
  if (in.utf8_bit != 0) {
    for (int b = 0x80; b < 256; ++b) stop[b] = true;
  }
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(in.buf.get());
  std::size_t i = in.pos;
  while (i < in.len && !stop[bytes[i]]) ++i;
  std::size_t skipped = i - in.pos;
  in.pos = i;
  return skipped;
}

void in_unget(InStream& in, int c) {
  if (in.line_seen != nullptr && c != kEnd && !in.line_seen->empty()) in.line_seen->pop_back();
  in.pushed = c;
  in.pushed_raw = in.last_raw;
}

void in_reset(InStream& in) {
  in.pos = in.len = 0;
  in.raw_end = false;
  in.pushed = kNothing;
  in.pushed_raw = in.last_raw = 0;
  in.ended = false;
  in.error = 0;
}

std::size_t in_unread_raw(const InStream& in) {
  return (in.len - in.pos) + (in.pushed != kNothing ? static_cast<std::size_t>(in.pushed_raw) : 0);
}
