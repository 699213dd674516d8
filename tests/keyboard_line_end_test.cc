// A keyboard that sends a line ending in a carriage return and then waits
// for the program: the answer must be taken without waiting for the line
// feed that may or may not follow.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "textio/answer_reader.h"
#include "textio/in_stream.h"

namespace {

struct Pipe {
  int fds[2] = {-1, -1};
  Pipe() { EXPECT_EQ(::pipe(fds), 0); }
  ~Pipe() {
    for (int fd : fds) if (fd >= 0) ::close(fd);
  }
  void send(std::string_view bytes) {
    ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
};

// Reads one real answer from a keyboard pipe; alarm() turns a hang into a
// failure instead of a stuck test.
float answer(InStream& in) {
  AnswerReader a;
  float v = -1.0f;
  begin_answer(a, in, false);
  ::alarm(5);
  EXPECT_EQ(read_real(a, v), AnswerOutcome::ok);
  EXPECT_EQ(end_answer(a), AnswerOutcome::ok);
  ::alarm(0);
  return v;
}

TEST(KeyboardLineEnd, CarriageReturnAtTheEndOfWhatWasSentEndsTheLine) {
  Pipe p;
  InStream in;
  in.fd = p.fds[0];
  in.watch_signals = true;
  p.send("12\r");
  EXPECT_EQ(answer(in), 12.0f);
  // The line feed that completes the line end arrives late and is dropped:
  // it does not count as an empty line, and the next answer is read whole.
  p.send("\n7\r\n");
  EXPECT_EQ(answer(in), 7.0f);
  p.send("8\n");
  EXPECT_EQ(answer(in), 8.0f);
}

TEST(KeyboardLineEnd, CarriageReturnInsideBufferedInputIsAnOrdinaryCharacter) {
  Pipe p;
  InStream in;
  in.fd = p.fds[0];
  in.watch_signals = true;
  p.send("'a\rb'\n");
  AnswerReader a;
  std::string text;
  begin_answer(a, in, false);
  ::alarm(5);
  EXPECT_EQ(read_text(a, text, 4), AnswerOutcome::ok);
  EXPECT_EQ(end_answer(a), AnswerOutcome::ok);
  ::alarm(0);
  EXPECT_EQ(text, std::string("a\rb "));
}

}  // namespace
