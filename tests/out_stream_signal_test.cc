// A console write that a signal cuts short: the run ends there (a second
// signal, which interrupts the next write outright, must not be needed), and
// the flush at the end of the run must not show again the part of the buffer
// that had already reached the console.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "textio/console.h"
#include "textio/out_stream.h"
#include "textio/run_end.h"
#include "test_process.h"

namespace {

// Distinct bytes all the way, so that a repeated stretch cannot pass for
// the next one.
std::string numbered_lines(std::size_t size) {
  std::string s;
  for (int i = 0; s.size() < size; ++i) s += "line " + std::to_string(i) + "\n";
  return s;
}

// The child's own signal handler, wrapped so that the test hears when it
// has run: a byte on `heard` after the program's handler has taken the
// signal. (A handler can reach nothing but static storage.)
struct HeardSignal {
  void (*program)(int) = nullptr;
  int heard = -1;
};
HeardSignal heard_signal;

void tell_signal_heard(int sig) {
  const int saved = errno;
  heard_signal.program(sig);
  const char c = 1;
  ssize_t ignored = ::write(heard_signal.heard, &c, 1);
  (void)ignored;
  errno = saved;
}

// In the child, after the program's handlers are in place: the same
// handling of SIGTERM, with the flags the program chose, and a word to the
// test after it.
void report_sigterm_to(int fd) {
  struct sigaction act {};
  ::sigaction(SIGTERM, nullptr, &act);
  heard_signal.program = act.sa_handler;
  heard_signal.heard = fd;
  act.sa_handler = tell_signal_heard;
  ::sigaction(SIGTERM, &act, nullptr);
}

// Whether a byte comes on `fd` within the bound of a wait for an event.
bool byte_comes(int fd) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, static_cast<int>(kEventWait.count())) != 1) return false;
  char c;
  return ::read(fd, &c, 1) == 1;
}

// Bytes waiting in the pipe.
int queued(int fd) {
  int n = -1;
  return ::ioctl(fd, FIONREAD, &n) == 0 ? n : -1;
}

std::string read_all(int fd) {
  std::string got;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) return got;
    got.append(buf, static_cast<std::size_t>(n));
  }
}

TEST(OutStreamSignals, WhatReachedTheConsoleIsNotWrittenAgainAtExit) {
  const std::string text = numbered_lines(200000);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  int heard[2];
  ASSERT_EQ(::pipe(heard), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(fds[0]);
    ::close(heard[0]);
    install_signal_handlers();
    report_sigterm_to(heard[1]);
    console.out = OutStream{};
    console.out.fd = fds[1];
    try {
      out_put(console.out, std::string_view(text).substr(0, 60000));
      out_flush(console.out);  // fills most of the pipe
      out_put(console.out, std::string_view(text).substr(60000, 60000));
      out_flush(console.out);  // blocks: the pipe is full
    } catch (const RunEnd& end) {
      ::_exit(end_run(end));  // flushes the console
    }
    ::_exit(0);  // not reached: the signal ends the run
  }
  ::close(fds[1]);
  ::close(heard[1]);
  // Past the first 60000 bytes the second write has begun; the pipe holds
  // far less than the 60000 more, so that write lasts until the test reads.
  ASSERT_TRUE(WaitUntil([&] { return queued(fds[0]) > 60000; })) << queued(fds[0]) << " bytes";
  std::string got;
  // Takes a page from the pipe; whether the child then writes more (so it
  // is inside a write, which the full pipe holds back).
  const auto produced = [&] { return got.size() + static_cast<std::size_t>(queued(fds[0])); };
  const auto refilled = [&] {
    const std::size_t before = produced();
    char page[4096];
    if (::read(fds[0], page, sizeof page) != static_cast<ssize_t>(sizeof page)) return false;
    got.append(page, sizeof page);
    return WaitUntil([&] { return produced() > before; });
  };
  // Let a little through, so that the blocked write makes some progress,
  // then cut it short with one signal; a second one would interrupt the
  // next write, should the first have gone unnoticed.
  ASSERT_TRUE(refilled()) << "the blocked write took none of the room made";
  // Each signal wakes the blocked write; whatever follows it waits on the
  // full pipe again, unless it ends the run. Reading before the handler has
  // run could let the write go on as if no signal had come.
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k == 0 ? "first signal" : "second signal");
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    ASSERT_TRUE(byte_comes(heard[0])) << "the child's handler did not run";
    if (k == 0) {
      ASSERT_TRUE(refilled()) << "no write after the first signal";
    }
  }
  ::close(heard[0]);
  got += read_all(fds[0]);
  ::close(fds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kStatusSignal) << status;
  ASSERT_LE(got.size(), 120000u);
  EXPECT_TRUE(got == text.substr(0, got.size()))
      << "the console got " << got.size() << " bytes that are not the start of what was written";
  EXPECT_EQ(got.size(), 120000u) << "every byte given is written once";
}

}  // namespace
