// A keyboard that sends a carriage return and then nothing for a while:
// only carriage return + line feed ends a line, so the reader waits for the
// byte after the carriage return, and the same bytes read the same however
// they were sent.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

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

// The keyboard of the program: a pipe, watched for signals while it waits.
struct Keyboard {
  Pipe pipe;
  InStream in;
  Keyboard() {
    in.fd = pipe.fds[0];
    in.watch_signals = true;
  }
};

// Sends `first`, then, after a pause long enough for the reader to have
// taken all of it and to be waiting, `second`; runs `read` meanwhile.
// alarm() turns a hang into a failure instead of a stuck test.
template <typename Read>
void read_across_a_pause(Keyboard& k, std::string_view first, std::string_view second, Read read) {
  k.pipe.send(first);
  std::thread later([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    k.pipe.send(second);
  });
  ::alarm(10);
  read();
  ::alarm(0);
  later.join();
}

float real_answer(InStream& in) {
  AnswerReader a;
  float v = -1.0f;
  begin_answer(a, in, false);
  EXPECT_EQ(read_real(a, v), AnswerOutcome::ok);
  EXPECT_EQ(end_answer(a), AnswerOutcome::ok);
  return v;
}

std::string text_answer(InStream& in, std::size_t length) {
  AnswerReader a;
  std::string text;
  begin_answer(a, in, false);
  EXPECT_EQ(read_text(a, text, length), AnswerOutcome::ok);
  EXPECT_EQ(end_answer(a), AnswerOutcome::ok);
  return text;
}

TEST(KeyboardLineEnd, ALoneCarriageReturnBeforeAPauseIsAnOrdinaryCharacter) {
  Keyboard k;
  std::string code;
  read_across_a_pause(k, "ab\r", "cd\n30\n", [&] { code = text_answer(k.in, 10); });
  EXPECT_EQ(code, std::string("ab\rcd     "));
  // The next line is the next answer.
  EXPECT_EQ(real_answer(k.in), 30.0f);
}

TEST(KeyboardLineEnd, ACarriageReturnAndALineFeedSentApartAreOneLineEnd) {
  Keyboard k;
  float v = 0.0f;
  read_across_a_pause(k, "12\r", "\n7\r\n", [&] { v = real_answer(k.in); });
  EXPECT_EQ(v, 12.0f);
  // The line feed completed the line end: no empty line is left over.
  k.pipe.send("8\n");
  EXPECT_EQ(real_answer(k.in), 7.0f);
  EXPECT_EQ(real_answer(k.in), 8.0f);
}

TEST(KeyboardLineEnd, CarriageReturnInsideBufferedInputIsAnOrdinaryCharacter) {
  Keyboard k;
  k.pipe.send("'a\rb'\n");
  ::alarm(5);
  EXPECT_EQ(text_answer(k.in, 4), std::string("a\rb "));
  ::alarm(0);
}

}  // namespace
