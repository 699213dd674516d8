// A keyboard at a UTF-8 terminal: each typed character comes to the answer
// reader as its code page 850 byte, '?' when the code page lacks it or the
// bytes are no valid UTF-8; every sequence reads the same when the bytes
// arrive one read at a time.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "memory_file.h"
#include "textio/in_stream.h"

namespace {

// Every character the stream gives, read with `read_size` bytes per read.
std::string characters(const std::string& bytes, bool utf8, std::size_t read_size) {
  InStream in;
  in.fd = memory_file(bytes);
  in.utf8_bit = utf8 ? 0x80 : 0;
  in.read_size = read_size;
  std::string s;
  for (int c = in_get(in); c != kEnd; c = in_get(in)) s.push_back(static_cast<char>(c));
  ::close(in.fd);
  return s;
}

std::string hex(const std::string& bytes) {
  std::string s;
  for (unsigned char c : bytes) {
    char b[4];
    std::snprintf(b, sizeof b, "%02X ", c);
    s += b;
  }
  return s;
}

TEST(KeyboardUtf8, TypedCharactersBecomeCodePage850Bytes) {
  struct Case {
    const char* what;
    std::string typed;
    std::string read;
  };
  const Case cases[] = {
      {"a-tilde", "Falc\xC3\xA3o\n", "Falc\xC6o\n"},
      {"C-cedilla, E-acute, u-umlaut", "\xC3\x87\xC3\x89\xC3\xBC", "\x80\x90\x81"},
      {"no-break space (the last byte)", "\xC2\xA0", "\xFF"},
      {"light shade, three bytes", "\xE2\x96\x91", "\xB0"},
      {"euro sign: not in the code page", "\xE2\x82\xAC", "?"},
      {"emoji, four bytes", "a\xF0\x9F\x94\x8A" "b", "a?b"},
      {"Latin-1 byte before a line end", "abc\xE9\n", "abc?\n"},
      {"lone continuation byte", "\x80x", "?x"},
      {"overlong two-byte NUL", "\xC0\x80", "??"},
      {"overlong three-byte form", "\xE0\x80\x80", "?"},
      {"surrogate", "\xED\xA0\x80", "?"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "?"},
      {"sequence cut by the end", "ab\xC3", "ab?"},
      {"sequence cut by CR LF", "\xC3\r\nz", "?\nz"},
      {"ASCII passes", "12.5 abc\r\n", "12.5 abc\n"},
  };
  for (const Case& c : cases) {
    for (std::size_t read_size : {kInBufferSize, std::size_t{1}}) {
      SCOPED_TRACE(std::string(c.what) + (read_size == 1 ? ", one byte per read" : ""));
      EXPECT_EQ(hex(characters(c.typed, true, read_size)), hex(c.read));
    }
  }
}

TEST(KeyboardUtf8, WithoutDecodingBytesPassAsTheyCome) {
  const std::string bytes = "Falc\xC3\xA3o \xE2\x82\xAC \xE9\n";
  EXPECT_EQ(hex(characters(bytes, false, kInBufferSize)), hex(bytes));
}

}  // namespace
