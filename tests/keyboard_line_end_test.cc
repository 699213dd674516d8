// A keyboard that sends a carriage return and then nothing for a while:
// only carriage return + line feed ends a line, so the reader waits for the
// byte after the carriage return, and the same bytes read the same however
// they were sent.
#include <gtest/gtest.h>

#include <sys/ioctl.h>
#include <unistd.h>

#include <future>
#include <string>
#include <thread>

#include "textio/answer_reader.h"
#include "textio/in_stream.h"
#include "test_process.h"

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
  // Bytes sent and not read yet.
  int queued() const {
    int n = -1;
    return ::ioctl(fds[0], FIONREAD, &n) == 0 ? n : -1;
  }
  // The input ends: a reader still waiting sees the end of it.
  void close_input() {
    ::close(fds[1]);
    fds[1] = -1;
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

// Runs `read` on a thread of its own while the keyboard sends `first` and,
// once the reader has taken all of it (the pipe is empty, so the rest
// comes in a read of its own), `second`. A reader that hangs is a failure:
// when it has not returned within the bound of a wait for an event, the
// input ends under it, which lets it return.
template <typename Read>
void read_across_a_pause(Keyboard& k, std::string_view first, std::string_view second, Read read) {
  std::packaged_task<void()> task(read);
  std::future<void> done = task.get_future();
  std::thread reader(std::move(task));
  k.pipe.send(first);
  if (!second.empty()) {
    EXPECT_TRUE(WaitUntil([&] { return k.pipe.queued() == 0; })) << "the reader took nothing";
    k.pipe.send(second);
  }
  const bool returned = done.wait_for(kEventWait) == std::future_status::ready;
  if (!returned) k.pipe.close_input();
  reader.join();
  ASSERT_TRUE(returned) << "the reader was still waiting for input it had";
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
  std::string text;
  read_across_a_pause(k, "'a\rb'\n", "", [&] { text = text_answer(k.in, 4); });
  EXPECT_EQ(text, std::string("a\rb "));
}

}  // namespace
