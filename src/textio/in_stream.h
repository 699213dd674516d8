// Buffered character input over a descriptor of the platform layer, as
// the answer reader sees it: one character at a time, carriage return + line feed folded into
// one line end (a carriage return alone is an ordinary character, however
// the bytes arrive), one character of push-back, and a distinct end value. A
// keyboard at a UTF-8 terminal gives each typed character as one code page
// 850 byte.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

inline constexpr int kEnd = -1;       // end of the stream
inline constexpr int kNothing = -2;   // no character pushed back

inline constexpr std::size_t kInBufferSize = 64 * 1024;

struct InStream {
  int fd = -1;
  std::unique_ptr<char[]> buf;
  std::size_t pos = 0;   // next unread byte of buf
  std::size_t len = 0;   // bytes in buf
  bool raw_end = false;  // the descriptor reported its end
  int pushed = kNothing;
  int pushed_raw = 0;    // bytes of input the pushed character stood for
  int last_raw = 0;      // bytes of input the last character stood for
  bool ended = false;    // a read met the end; cleared only by a rewind
  int error = 0;         // errno of a failed read (the stream then counts as ended)
  // When set, the characters of the current line as the reader takes
  // them: a character taken is added (a character after a line end starts
  // the line anew) and one pushed back is taken off again. The keyboard
  // sets it at a terminal, whose lines are short, to look at an answer as
  // it was typed.
  std::string* line_seen = nullptr;
  // Keyboard only: what to do before a read that would block (show the
  // console, save the files), and whether a wait also watches for the
  // signals that end the run.
  void (*before_wait)() = nullptr;
  bool watch_signals = false;
  // 0x80 when the input is UTF-8 to be decoded into code page 850 (a
  // terminal's keyboard); 0 when bytes are taken as they come.
  unsigned char utf8_bit = 0;
  // Most bytes one read asks the descriptor for (1 to kInBufferSize). Only
  // tests lower it, to make the buffer refill at every position.
  std::size_t read_size = kInBufferSize;
};

// Everything in_get does beyond taking a plain buffered byte.
int in_get_slow(InStream& in);

// Next character: a byte 0..255, '\n' for a line end, or kEnd. On UTF-8
// input a character that code page 850 lacks, and a byte that begins no
// valid sequence, give '?'.
inline int in_get(InStream& in) {
  if (in.pushed == kNothing && in.pos < in.len && in.line_seen == nullptr) {
    int c = static_cast<unsigned char>(in.buf[in.pos]);
    if (c != '\r' && (c & in.utf8_bit) == 0) {
      ++in.pos;
      in.last_raw = 1;
      return c;
    }
  }
  return in_get_slow(in);
}

// Passes over, in bulk, the buffered bytes that are plain characters and
// none of `stops`, leaving the first other byte unread (a carriage return,
// and on UTF-8 input any byte from 0x80 up, always stop it). It goes no
// further than the buffer: the next in_get refills it. Nothing is passed
// over while a character is pushed back or the line is being noted.
// Returns the number of bytes passed over.
std::size_t in_skip_plain(InStream& in, std::string_view stops);

// Pushes back one character, so that the next in_get returns it again.
void in_unget(InStream& in, int c);

// Forgets buffered input (after the descriptor was moved) and clears the
// ended state.
void in_reset(InStream& in);

// Input bytes taken from the descriptor but not yet consumed by the reader.
std::size_t in_unread_raw(const InStream& in);
