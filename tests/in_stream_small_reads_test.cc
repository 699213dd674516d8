// The input stream gives the same characters whatever the size of the reads
// that fill its buffer, a carriage return and line feed split between two
// reads included.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "textio/in_stream.h"

namespace {

// Every character of `bytes` as in_get gives them, reads of `read_size`.
std::vector<int> characters(std::string_view bytes, std::size_t read_size) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  EXPECT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fds[1]);
  InStream in;
  in.fd = fds[0];
  in.read_size = read_size;
  std::vector<int> out;
  for (int c = in_get(in); c != kEnd; c = in_get(in)) out.push_back(c);
  EXPECT_TRUE(in.ended);
  ::close(fds[0]);
  return out;
}

TEST(InStreamSmallReads, LineEndsFoldAcrossEveryReadBoundary) {
  const std::string_view bytes = "12\r\n3\r\r\nx\ry\n\r";
  const std::vector<int> expected = {'1', '2', '\n', '3', '\r', '\n', 'x', '\r', 'y', '\n', '\r'};
  for (std::size_t size = 1; size <= bytes.size() + 1; ++size) {
    EXPECT_EQ(characters(bytes, size), expected) << "reads of " << size;
  }
}

TEST(InStreamSmallReads, ZeroReadSizeStillReadsOneByteAtATime) {
  const std::vector<int> expected = {'a', '\n', 'b'};
  EXPECT_EQ(characters("a\r\nb", 0), expected);
}

}  // namespace
