// What the cases that run a built program (or a tool such as cmake, dpkg or
// a browser) share: a temporary directory, the bytes of a whole file, and a
// run of a program in a directory with its standard streams redirected.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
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
};

struct Outcome {
  bool exited = false;  // it ended by exiting
  int status = -1;      // its exit status, or -1 when it did not exit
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
  std::vector<std::string> env_text;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (run.env.count(entry.substr(0, entry.find('='))) == 0) env_text.push_back(entry);
  }
  for (const auto& [name, value] : run.env) {
    if (value != kUnsetEnv) env_text.push_back(name + "=" + value);
  }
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

  const bool timed = run.timeout.count() > 0;
  const pid_t pid = fork();
  if (pid == 0) {
    if (timed) setpgid(0, 0);  // its own group, so that a kill reaches what it starts
    if ((dir_text.empty() || chdir(dir_text.c_str()) == 0) && dup2(in_fd, 0) >= 0 &&
        dup2(out_fd, 1) >= 0 && dup2(err_fd, 2) >= 0) {
      execve(argv[0], argv.data(), envp.data());
    }
    _exit(127);
  }
  if (pid < 0) {
    result.failure = std::string("fork: ") + std::strerror(errno);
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
    if (timed) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Whatever it left running in its group goes too.
  if (timed) kill(-pid, SIGKILL);

  if (run.output.empty()) result.out = all_bytes(out_fd);
  result.err = all_bytes(err_fd);
  close_streams();
  if (reaped && WIFEXITED(wait_status)) {
    result.exited = true;
    result.status = WEXITSTATUS(wait_status);
  } else if (reaped && WIFSIGNALED(wait_status)) {
    result.failure = program + " ended by signal " + std::to_string(WTERMSIG(wait_status));
  }
  return result;
}
