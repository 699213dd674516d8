#include "textio/run_end.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <utility>

#include "textio/console.h"
#include "textio/text_file.h"
#include "textio/write_all.h"

namespace {

volatile std::sig_atomic_t arrived_signal = 0;
volatile std::sig_atomic_t run_ending = 0;
int wake_pipe[2] = {-1, -1};

extern "C" void note_signal(int sig) {
  int saved = errno;
  if (arrived_signal == 0) arrived_signal = sig;
  if (wake_pipe[1] >= 0) {
    char c = 1;
    ssize_t ignored = ::write(wake_pipe[1], &c, 1);
    (void)ignored;
  }
  errno = saved;
}

void write_error_line(std::string_view text) {
  std::string line(text);
  line += '\n';
  write_all(STDERR_FILENO, line);  // nothing more can be said if it is refused
}

}  // namespace

void install_signal_handlers() {
  if (::pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;
  // A broken console pipe must not kill the run before its files are closed.
  std::signal(SIGPIPE, SIG_IGN);

  struct sigaction act {};
  act.sa_handler = note_signal;
  sigemptyset(&act.sa_mask);
  act.sa_flags = 0;  // no SA_RESTART: a blocked read or write returns EINTR

  for (int sig : {SIGINT, SIGHUP}) {
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler != SIG_IGN) {
      ::sigaction(sig, &act, nullptr);
    }
  }
  ::sigaction(SIGTERM, &act, nullptr);
}

int signal_wake_fd() { return wake_pipe[0]; }

void act_on_signal() {
  if (arrived_signal == 0 || run_ending != 0) return;
  const char* message = arrived_signal == SIGINT   ? "Interrupt"
                        : arrived_signal == SIGHUP ? "Hangup"
                                                   : "Killed";
  throw RunEnd{kStatusSignal, message};
}

void end_run_with_error(std::string_view what) {
  std::string line = "calcaixa: ";
  line += what;
  throw RunEnd{kStatusFault, std::move(line)};
}

int end_run(const RunEnd& end) {
  run_ending = 1;
  if (!end.message.empty()) write_error_line(end.message);
  close_all_files();
  console_flush();
  run_ending = 0;
  return end.status;
}
