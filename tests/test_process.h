// What the tests that touch the file system or run a program (the built
// ones, or a tool such as cmake, dpkg or a browser) share: a temporary
// directory, whole files read and written, a wait for an event with a
// deadline, a run of a program from start to end with its standard streams
// redirected, and a program kept running while the test talks to it through
// pipes or a pseudo-terminal and sends it signals.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "memory_file.h"

extern char** environ;

// A fresh empty directory, removed with everything in it when the test
// ends. Its path is empty (and the test has failed) when none could be made.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "calcaixa_test_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
    } else {
      path = pattern;
    }
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
};

// Every byte of the file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every byte of a file the test cannot do without, such as its data: the
// test fails (and the text is empty) when it cannot be read.
inline std::string ReadNeededFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read " << path;
    return {};
  }
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Makes the file hold exactly `bytes` (created or cut); the test fails when
// it cannot be written.
inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) ADD_FAILURE() << "cannot write " << path;
}

// Whether anything goes by that name (a broken symbolic link counts).
inline bool NameTaken(const std::filesystem::path& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// The names of the entries of a directory, in order; none when it cannot
// be read.
inline std::set<std::string> FileNames(const std::filesystem::path& dir) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    names.insert(e.path().filename().string());
  }
  return names;
}

// The bound of every wait for an event: generous, since the suite also runs
// under the sanitizers on a busy machine.
inline constexpr std::chrono::milliseconds kEventWait{10000};

// Checks `happened` every millisecond until it holds or `limit` has passed;
// whether it held.
template <typename Condition>
bool WaitUntil(Condition happened, std::chrono::milliseconds limit = kEventWait) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (happened()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Whatever the test runner ignores or blocks (a shell that starts it in the
// background ignores the interrupt), a program starts with the ordinary
// signal dispositions. Only async-signal-safe calls: it runs between fork
// and exec.
inline void PlainSignals(bool ignore_sigint = false, bool ignore_sighup = false) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  signal(SIGINT, ignore_sigint ? SIG_IGN : SIG_DFL);
  signal(SIGHUP, ignore_sighup ? SIG_IGN : SIG_DFL);
  for (int sig : {SIGTERM, SIGPIPE, SIGQUIT}) signal(sig, SIG_DFL);
}

// The full path of a program found on PATH, or empty.
inline std::string FindTool(const std::string& name) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / name;
    if (!candidate.parent_path().empty() && access(candidate.c_str(), X_OK) == 0) {
      return candidate.string();
    }
    start = end + 1;
  }
  return {};
}

// Lines without their CR LF or LF ends.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    std::string line = text.substr(start, nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = nl + 1;
  }
  return lines;
}

// The comma-separated cells of a CSV line (the program quotes none).
inline std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    cells.push_back(line.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return cells;
}

// A value of Run::env that takes the variable out of the environment.
inline const std::string kUnsetEnv(1, '\0');

// The caller's environment ("NAME=value" entries) with the variables of
// `changes` set, or taken out where their value is kUnsetEnv.
inline std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& changes) {
  std::vector<std::string> entries;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (changes.count(entry.substr(0, entry.find('='))) == 0) entries.push_back(entry);
  }
  for (const auto& [name, value] : changes) {
    if (value != kUnsetEnv) entries.push_back(name + "=" + value);
  }
  return entries;
}

// A program to run and how. (Every member has an initializer, so that a
// designated initializer may leave any of them out without a warning.)
struct Run {
  // argv[0] is the program's path (PATH is not searched).
  std::vector<std::string> argv{};
  // The working directory; the caller's when empty.
  std::filesystem::path dir{};
  // Standard input: the bytes input_bytes holds when set, else the file
  // `input` (/dev/null when empty).
  std::filesystem::path input{};
  std::optional<std::string> input_bytes{};
  // Standard output into this file (such as /dev/full) instead of Outcome::out.
  std::filesystem::path output{};
  // Variables set in (or, with kUnsetEnv, taken out of) the caller's environment.
  std::map<std::string, std::string> env{};
  // When not zero, the program runs in a process group of its own; past this
  // time the whole group is killed, and whatever it left running is killed
  // when it ends.
  std::chrono::seconds timeout{0};
  // With a timeout: a program whose standard output (into Outcome::out)
  // grows past this many bytes is killed, before a loop fills the memory.
  // Zero: no bound.
  std::size_t output_cap = 0;
};

struct Outcome {
  bool exited = false;  // it ended by exiting
  int status = -1;      // its exit status, or -1 when it did not exit
  int signal = 0;       // the signal that ended it, or 0
  std::string out;      // standard output (empty when Run::output took it)
  std::string err;      // standard error
  std::string failure;  // why it did not exit (could not start, killed, signal)
};

// Runs `run` (no shell) and waits for its end.
inline Outcome RunProgram(const Run& run) {
  Outcome result;
  if (run.argv.empty()) {
    result.failure = "no program to run";
    return result;
  }
  std::vector<std::string> argv_text = run.argv;
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_text = EnvironmentWith(run.env);
  std::vector<char*> envp;
  for (std::string& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string dir_text = run.dir.string();
  const std::string& program = run.argv[0];

  const int in_fd = run.input_bytes ? memory_file(*run.input_bytes)
                                    : open(run.input.empty() ? "/dev/null" : run.input.c_str(),
                                           O_RDONLY | O_CLOEXEC);
  const int out_fd = run.output.empty()
                         ? memory_file()
                         : open(run.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int err_fd = memory_file();
  const auto close_streams = [&] {
    for (int fd : {in_fd, out_fd, err_fd}) {
      if (fd >= 0) close(fd);
    }
  };
  if (in_fd < 0 || out_fd < 0 || err_fd < 0) {
    result.failure = "cannot open the standard streams of " + program;
    close_streams();
    return result;
  }

  // The child tells why it could not become the program through this pipe,
  // which its exec closes.
  int exec_pipe[2];
  if (pipe2(exec_pipe, O_CLOEXEC) != 0) {
    result.failure = std::string("pipe: ") + std::strerror(errno);
    close_streams();
    return result;
  }

  const bool timed = run.timeout.count() > 0;
  const pid_t pid = fork();
  if (pid == 0) {
    if (timed) setpgid(0, 0);  // its own group, so that a kill reaches what it starts
    PlainSignals();
    if ((dir_text.empty() || chdir(dir_text.c_str()) == 0) && dup2(in_fd, 0) >= 0 &&
        dup2(out_fd, 1) >= 0 && dup2(err_fd, 2) >= 0) {
      execve(argv[0], argv.data(), envp.data());
    }
    const int code = errno;
    const ssize_t ignored = write(exec_pipe[1], &code, sizeof code);
    (void)ignored;
    _exit(127);
  }
  close(exec_pipe[1]);
  if (pid < 0) {
    result.failure = std::string("fork: ") + std::strerror(errno);
    close(exec_pipe[0]);
    close_streams();
    return result;
  }
  if (timed) setpgid(pid, pid);

  const auto deadline = std::chrono::steady_clock::now() + run.timeout;
  int wait_status = 0;
  bool reaped = false;
  for (;;) {
    const pid_t done = waitpid(pid, &wait_status, timed ? WNOHANG : 0);
    if (done == pid) {
      reaped = true;
      break;
    }
    if (done < 0 && errno != EINTR) {
      result.failure = std::string("waitpid: ") + std::strerror(errno);
      break;
    }
    if (timed && std::chrono::steady_clock::now() >= deadline) {
      kill(-pid, SIGKILL);
      waitpid(pid, &wait_status, 0);
      result.failure =
          program + " took more than " + std::to_string(run.timeout.count()) + " s: killed";
      break;
    }
    struct stat out_stat {};
    if (timed && run.output_cap > 0 && run.output.empty() && fstat(out_fd, &out_stat) == 0 &&
        static_cast<std::size_t>(out_stat.st_size) > run.output_cap) {
      kill(-pid, SIGKILL);
      waitpid(pid, &wait_status, 0);
      result.failure = program + " wrote more than " + std::to_string(run.output_cap) +
                       " bytes of output: killed";
      break;
    }
    if (timed) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Whatever it left running in its group goes too.
  if (timed) kill(-pid, SIGKILL);

  if (run.output.empty()) result.out = all_bytes(out_fd);
  result.err = all_bytes(err_fd);
  close_streams();
  int exec_errno = 0;
  const bool not_run = read(exec_pipe[0], &exec_errno, sizeof exec_errno) == sizeof exec_errno;
  close(exec_pipe[0]);
  if (not_run) {
    result.failure = "cannot run " + program + ": " + std::strerror(exec_errno);
  } else if (reaped && WIFEXITED(wait_status)) {
    result.exited = true;
    result.status = WEXITSTATUS(wait_status);
  } else if (reaped && WIFSIGNALED(wait_status)) {
    result.signal = WTERMSIG(wait_status);
    result.failure = program + " ended by signal " + std::to_string(result.signal);
  }
  return result;
}

// Runs `argv` (no shell) in `dir` with `input` on its standard input and
// waits for its end; the test fails when the run cannot be judged (it did
// not start, or was killed for not ending by itself within `timeout`,
// generous: the suite also runs under the sanitizers).
inline Outcome RunIn(const std::filesystem::path& dir, const std::vector<std::string>& argv,
                     const std::string& input = "",
                     std::chrono::seconds timeout = std::chrono::seconds(60)) {
  Outcome r = RunProgram({.argv = argv, .dir = dir, .input_bytes = input, .timeout = timeout});
  if (!r.failure.empty()) ADD_FAILURE() << r.failure;
  return r;
}

// calcaixa-curvas with `args`, run in `dir` as RunIn does.
inline Outcome RunCurvas(const std::filesystem::path& dir, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {CALCAIXA_CURVAS_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunIn(dir, argv);
}

// The log of the five-design session of the test data
// (tests/data/curvas/five_designs.keys: WOOF8, sealed at QTC 0.5, 0.707 and
// 1.1, vented at the suggested volume and twice it).
inline const std::string kFiveDesignLog = "WOOF8     .rtf";

// Runs that session in `dir`; the test fails unless it ends well, leaving
// kFiveDesignLog there.
inline void RunFiveDesignSession(const std::filesystem::path& dir) {
  const Outcome r = RunIn(
      dir, {CALCAIXA_BINARY},
      ReadNeededFile(std::filesystem::path(CALCAIXA_TESTDATA) / "curvas" / "five_designs.keys"));
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(std::filesystem::exists(dir / kFiveDesignLog));
}

// A program to start and keep running while the test talks to it. (Every
// member has an initializer, as in Run.)
struct LiveStart {
  // argv[0] is the program's path (PATH is not searched).
  std::vector<std::string> argv{};
  // The working directory; the caller's when empty.
  std::filesystem::path dir{};
  // Standard input and output on a pseudo-terminal (a plain cooked one:
  // echo, line editing, "\n" shown as "\r\n", Ctrl-C interrupts, Ctrl-D
  // hands over what is typed without a line end, or ends the input on an
  // empty line, Ctrl-V takes the next key as it is) instead of pipes ...
  bool terminal = false;
  // ... and the error stream too (else it stays a pipe).
  bool stderr_on_terminal = false;
  // The interrupt, the hang-up ignored when the program starts (as nohup
  // starts it); else every signal has its ordinary disposition.
  bool ignore_sigint = false;
  bool ignore_sighup = false;
  // Runs as user and group 65534 ("nobody"; needs root).
  bool unprivileged = false;
  // Standard input opened on this file instead of a pipe or the terminal.
  std::filesystem::path input{};
  // Descriptors closed when the program starts.
  std::vector<int> closed{};
  // Variables set in (or, with kUnsetEnv, taken out of) the caller's environment.
  std::map<std::string, std::string> env{};
};

// The user of LiveStart::unprivileged.
inline constexpr uid_t kUnprivilegedUser = 65534;

// A started program: what it wrote so far, its keyboard, signals to it, and
// its end. Every wait is bounded; a program still running when the test
// lets go of it is killed.
struct LiveProgram {
  std::string out;      // console output so far
  std::string err;      // error stream so far
  int status = -1;      // wait status once ended
  std::string failure;  // why start() failed

  LiveProgram() = default;
  LiveProgram(const LiveProgram&) = delete;
  LiveProgram& operator=(const LiveProgram&) = delete;
  ~LiveProgram() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close_fd(in_);
    close_fd(out_);
    close_fd(err_);
  }

  // Starts the program. False (with `failure` set) when the process could
  // not be made; a program that cannot be run ends with status 124 (input),
  // 125 (directory), 126 (user) or 127 (exec).
  bool start(const LiveStart& s) {
    if (s.argv.empty()) {
      failure = "no program to run";
      return false;
    }
    argv_text_ = s.argv;
    argv_.clear();
    for (std::string& a : argv_text_) argv_.push_back(a.data());
    argv_.push_back(nullptr);
    env_text_ = EnvironmentWith(s.env);
    envp_.clear();
    for (std::string& e : env_text_) envp_.push_back(e.data());
    envp_.push_back(nullptr);
    int err_pipe[2];
    if (pipe2(err_pipe, O_CLOEXEC) != 0) return fail_start("pipe");
    if (s.terminal) {
      int master = -1;
      termios tio{};
      cfmakeraw(&tio);
      tio.c_iflag = ICRNL | IXON;
      tio.c_oflag = OPOST | ONLCR;
      tio.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN;
      tio.c_cflag = CS8 | CREAD;
      // Ctrl-C interrupts, Ctrl-D ends a read, Ctrl-V quotes, as on any terminal.
      tio.c_cc[VINTR] = 0x03;
      tio.c_cc[VEOF] = 0x04;
      tio.c_cc[VLNEXT] = 0x16;
      tio.c_cc[VMIN] = 1;
      cfsetispeed(&tio, B38400);
      cfsetospeed(&tio, B38400);
      pid_ = forkpty(&master, nullptr, &tio, nullptr);
      if (pid_ < 0) return fail_start("forkpty");
      if (pid_ == 0) {
        if (!s.stderr_on_terminal) dup2(err_pipe[1], STDERR_FILENO);
        exec_program(s);
      }
      fcntl(master, F_SETFD, FD_CLOEXEC);
      in_ = master;
      out_ = dup(master);
      fcntl(out_, F_SETFD, FD_CLOEXEC);
    } else {
      int in_pipe[2], out_pipe[2];
      if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0) {
        return fail_start("pipe");
      }
      pid_ = fork();
      if (pid_ < 0) return fail_start("fork");
      if (pid_ == 0) {
        dup2(in_pipe[0], STDIN_FILENO);
        dup2(out_pipe[1], STDOUT_FILENO);
        dup2(err_pipe[1], STDERR_FILENO);
        exec_program(s);
      }
      close(in_pipe[0]);
      close(out_pipe[1]);
      in_ = in_pipe[1];
      out_ = out_pipe[0];
    }
    close(err_pipe[1]);
    err_ = err_pipe[0];
    return true;
  }

  // Types `bytes` on the program's keyboard.
  bool send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t w = write(in_, bytes.data(), bytes.size());
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(w));
    }
    return true;
  }

  // Ends the keyboard input (pipes only).
  void close_input() { close_fd(in_); }

  // The terminal goes away, as when its window is closed (terminal only).
  void hang_up() {
    close_fd(in_);
    close_fd(out_);
  }

  pid_t pid() const { return pid_; }

  // Whether the terminal still echoes what is typed and ends lines itself
  // (a program that reads keys one by one switches that off; terminal only).
  bool terminal_cooked() const {
    termios tio{};
    return in_ >= 0 && tcgetattr(in_, &tio) == 0 && (tio.c_lflag & (ICANON | ECHO)) != 0;
  }

  // Reads the console output until `text` has arrived after the previous
  // match. False when it does not arrive within the bound or the output ends.
  bool expect(std::string_view text, std::chrono::milliseconds limit = kEventWait) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      const std::size_t at = out.find(text, seen_);
      if (at != std::string::npos) {
        seen_ = at + text.size();
        return true;
      }
      if (out_ < 0) return false;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pump(static_cast<int>(left.count()));
    }
  }

  bool signal(int sig) { return pid_ > 0 && kill(pid_, sig) == 0; }

  // Whether the process has ended (its status is then kept); never waits.
  bool ended() {
    if (pid_ <= 0) return true;
    int st = 0;
    if (waitpid(pid_, &st, WNOHANG) != pid_) return false;
    status = st;
    pid_ = -1;
    return true;
  }

  // Waits for the end of the process, reading its output meanwhile. False
  // when it does not end within the bound: it is then killed.
  bool wait(std::chrono::milliseconds limit = kEventWait) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ended()) {
      if (std::chrono::steady_clock::now() >= deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return false;
      }
      pump(2);
    }
    // The streams end with the process; take what is left, still bounded.
    while ((out_ >= 0 || err_ >= 0) && std::chrono::steady_clock::now() < deadline) pump(20);
    return true;
  }

  bool exited_with(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
  bool killed_by(int sig) const { return WIFSIGNALED(status) && WTERMSIG(status) == sig; }

 private:
  static void close_fd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }

  bool fail_start(const char* what) {
    failure = std::string(what) + ": " + std::strerror(errno);
    return false;
  }

  // In the child: signal dispositions, input, directory, user, then the
  // program.
  [[noreturn]] void exec_program(const LiveStart& s) {
    PlainSignals(s.ignore_sigint, s.ignore_sighup);
    // No core file of a quit signal in the run's directory.
    const rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    if (!s.input.empty()) {
      const int fd = open(s.input.c_str(), O_RDONLY);
      if (fd < 0 || dup2(fd, STDIN_FILENO) < 0) _exit(124);
    }
    for (int fd : s.closed) close(fd);
    if (!s.dir.empty() && chdir(s.dir.c_str()) != 0) _exit(125);
    if (s.unprivileged) {
      if (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedUser) != 0 ||
          setuid(kUnprivilegedUser) != 0) {
        _exit(126);
      }
    }
    execve(argv_[0], argv_.data(), envp_.data());
    _exit(127);
  }

  // Waits up to `timeout_ms` for output and takes what is there.
  void pump(int timeout_ms) {
    pollfd fds[2];
    std::string* bufs[2];
    int* owners[2];
    nfds_t n = 0;
    if (out_ >= 0) {
      fds[n] = {out_, POLLIN, 0};
      bufs[n] = &out;
      owners[n++] = &out_;
    }
    if (err_ >= 0) {
      fds[n] = {err_, POLLIN, 0};
      bufs[n] = &err;
      owners[n++] = &err_;
    }
    if (n == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min(timeout_ms, 2)));
      return;
    }
    if (poll(fds, n, timeout_ms) <= 0) return;
    for (nfds_t i = 0; i < n; ++i) {
      if (fds[i].revents == 0) continue;
      char buf[4096];
      const ssize_t got = read(fds[i].fd, buf, sizeof buf);
      if (got > 0) {
        bufs[i]->append(buf, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        // End of the stream (a terminal reports EIO once its user is gone).
        close_fd(*owners[i]);
      }
    }
  }

  std::vector<std::string> argv_text_;
  std::vector<char*> argv_;
  std::vector<std::string> env_text_;
  std::vector<char*> envp_;
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::size_t seen_ = 0;
};
