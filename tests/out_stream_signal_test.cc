// A console write that a signal cuts short: the run ends there (a second
// signal, which interrupts the next write outright, must not be needed), and
// the flush at the end of the run must not show again the part of the buffer
// that had already reached the console.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "textio/console.h"
#include "textio/out_stream.h"
#include "textio/run_end.h"

namespace {

// Distinct bytes all the way, so that a repeated stretch cannot pass for
// the next one.
std::string numbered_lines(std::size_t size) {
  std::string s;
  for (int i = 0; s.size() < size; ++i) s += "line " + std::to_string(i) + "\n";
  return s;
}

bool blocked_in_write(pid_t pid) {
  for (int i = 0; i < 300; ++i) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/wchan");
    std::string wchan;
    std::getline(in, wchan);
    if (wchan.find("pipe_write") != std::string::npos) return true;
    ::usleep(10000);
  }
  return false;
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
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(fds[0]);
    install_signal_handlers();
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
  ASSERT_TRUE(blocked_in_write(pid));
  // Let a little through, so that the blocked write makes some progress,
  // then cut it short with one signal; a second one would interrupt the
  // next write, should the first have gone unnoticed.
  char first[4096];
  ASSERT_EQ(::read(fds[0], first, sizeof first), static_cast<ssize_t>(sizeof first));
  ::usleep(200000);
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  ::usleep(200000);
  ASSERT_TRUE(blocked_in_write(pid));
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  // Reading at once could let the write go on before it sees the signal.
  ::usleep(200000);
  std::string got(first, sizeof first);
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
