// A console write that a signal cuts short: the run ends there (a second
// signal, which interrupts the next write outright, must not be needed), and
// the flush at the end of the run must not show again the part of the buffer
// that had already reached the console.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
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

// Whether the process is (or, within the bound, comes to be) held in a
// write to a full pipe.
bool blocked_in_write(pid_t pid) {
  return WaitUntil([&] {
    return ReadFile("/proc/" + std::to_string(pid) + "/wchan").find("pipe_write") != std::string::npos;
  });
}

// How often the process has given up the processor to wait, as for a pipe
// with room; -1 when that cannot be read.
long long waits_so_far(pid_t pid) {
  const std::string key = "voluntary_ctxt_switches:";
  for (const std::string& line : Lines(ReadFile("/proc/" + std::to_string(pid) + "/status"))) {
    if (!line.starts_with(key)) continue;
    const std::size_t at = line.find_first_not_of(" \t", key.size());
    long long n = -1;
    if (at != std::string::npos) std::from_chars(line.data() + at, line.data() + line.size(), n);
    return n;
  }
  return -1;
}

// Bytes waiting in the pipe.
int queued(int fd) {
  int n = -1;
  return ::ioctl(fd, FIONREAD, &n) == 0 ? n : -1;
}

// Whether the child has ended (it stays to be waited for).
bool has_ended(pid_t pid) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid;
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
  const int full = queued(fds[0]);
  char first[4096];
  ASSERT_EQ(::read(fds[0], first, sizeof first), static_cast<ssize_t>(sizeof first));
  ASSERT_TRUE(WaitUntil([&] { return queued(fds[0]) > full - static_cast<int>(sizeof first); }))
      << "the blocked write took none of the room made";
  ASSERT_TRUE(blocked_in_write(pid));
  // Each signal wakes the blocked write; whatever follows it waits on the
  // full pipe again, unless it ends the run.
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k == 0 ? "first signal" : "second signal");
    const long long waits = waits_so_far(pid);
    ASSERT_GE(waits, 0);
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    // Reading before the signal is seen could let the write go on as if
    // none had come.
    ASSERT_TRUE(WaitUntil([&] { return waits_so_far(pid) > waits || has_ended(pid); }));
    if (k == 0) {
      ASSERT_TRUE(blocked_in_write(pid));
    }
  }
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
