// Runs one command and prints what it cost, as one line of key=value pairs:
//
//   measure [--stdin FILE] [--stdout FILE] [--cwd DIR] -- COMMAND [ARG...]
//
// wall: elapsed seconds on the monotonic clock, from spawn to reaped.
// user, sys: CPU seconds of the command (and of any child it waited for).
// maxrss_kib: the command's largest resident set in KiB, from the kernel's
//   rusage: the figure /usr/bin/time reports as "Maximum resident set size".
// status: the exit status (128 + N when killed by signal N).
//
// The command is started with posix_spawn, so this wrapper's own memory is
// not copied into the child, and the child's rusage holds little besides
// the command itself. Built on its own by bench/run_sessions.sh.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

extern char** environ;

namespace {

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

double now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

int usage() {
  std::fprintf(stderr, "usage: measure [--stdin FILE] [--stdout FILE] [--cwd DIR] -- COMMAND [ARG...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const char* in = nullptr;
  const char* out = nullptr;
  const char* cwd = nullptr;
  int i = 1;
  for (; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) {
      ++i;
      break;
    }
    if (i + 1 >= argc) return usage();
    if (std::strcmp(argv[i], "--stdin") == 0) {
      in = argv[++i];
    } else if (std::strcmp(argv[i], "--stdout") == 0) {
      out = argv[++i];
    } else if (std::strcmp(argv[i], "--cwd") == 0) {
      cwd = argv[++i];
    } else {
      return usage();
    }
  }
  if (i >= argc) return usage();

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (in != nullptr) posix_spawn_file_actions_addopen(&actions, 0, in, O_RDONLY, 0);
  if (out != nullptr) posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (cwd != nullptr && posix_spawn_file_actions_addchdir_np(&actions, cwd) != 0) {
    std::fprintf(stderr, "measure: cannot change directory in the child\n");
    return 2;
  }

  const double start = now();
  pid_t pid = 0;
  int err = posix_spawnp(&pid, argv[i], &actions, nullptr, argv + i, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    std::fprintf(stderr, "measure: cannot start %s: %s\n", argv[i], std::strerror(err));
    return 2;
  }
  int wstatus = 0;
  rusage ru{};
  if (wait4(pid, &wstatus, 0, &ru) != pid) {
    std::perror("measure: wait4");
    return 2;
  }
  const double wall = now() - start;
  int status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  std::printf("wall=%.6f user=%.6f sys=%.6f maxrss_kib=%ld status=%d\n", wall, seconds(ru.ru_utime),
              seconds(ru.ru_stime), ru.ru_maxrss, status);
  return 0;
}
