// End-to-end runs of the built program. Every directory under
// tests/data/e2e is one case (see the README there): the keyboard bytes go
// to the program's standard input in a fresh directory holding the case's
// before/ files, and the console output, the error stream, the exit status
// and every file left in the directory must equal the expected ones byte
// for byte.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr auto kTimeout = std::chrono::seconds(10);
// A program that loops while writing is stopped before it fills the disk.
constexpr std::size_t kOutputCap = 16u << 20;

fs::path CasesRoot() { return fs::path(CALCAIXA_TESTDATA) / "e2e"; }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read " << path;
    return {};
  }
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Bytes shown so that blanks, line ends and code page 850 letters stay visible.
std::string Visible(const std::string& bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c == '\\' || c == '"') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out + "\"";
}

// Lines with their line ends ("\n", and the "\r" before it, kept).
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    end = end == std::string::npos ? bytes.size() : end + 1;
    lines.push_back(bytes.substr(start, end - start));
    start = end;
  }
  return lines;
}

// Empty when equal; otherwise the first line that differs, both ways.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  if (expected == actual) return {};
  const auto want = SplitLines(expected);
  const auto got = SplitLines(actual);
  std::size_t i = 0;
  while (i < want.size() && i < got.size() && want[i] == got[i]) ++i;
  std::ostringstream msg;
  msg << "first difference at line " << i + 1 << " (expected " << expected.size()
      << " bytes in " << want.size() << " lines, got " << actual.size() << " bytes in "
      << got.size() << " lines)\n";
  msg << "  expected: " << (i < want.size() ? Visible(want[i]) : "(no more lines)") << "\n";
  msg << "  actual:   " << (i < got.size() ? Visible(got[i]) : "(no more lines)");
  return msg.str();
}

struct RunResult {
  std::string out;
  std::string err;
  int wait_status = 0;
  std::string failure;  // why the run itself could not be judged
};

void SetCloexec(int fd) { fcntl(fd, F_SETFD, FD_CLOEXEC); }

// Runs the program in `dir` with stdin from `input`; no shell involved.
RunResult RunProgram(const fs::path& dir, const fs::path& input) {
  RunResult result;
  const std::string binary = CALCAIXA_BINARY;
  const std::string dir_text = dir.string();
  int in_fd = open(input.c_str(), O_RDONLY | O_CLOEXEC);
  if (in_fd < 0) {
    result.failure = "cannot open " + input.string() + ": " + std::strerror(errno);
    return result;
  }
  int out_pipe[2], err_pipe[2], exec_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0 || pipe(exec_pipe) != 0) {
    result.failure = std::string("pipe: ") + std::strerror(errno);
    close(in_fd);
    return result;
  }
  for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1], exec_pipe[0],
                 exec_pipe[1]})
    SetCloexec(fd);

  const pid_t pid = fork();
  if (pid < 0) {
    result.failure = std::string("fork: ") + std::strerror(errno);
    for (int fd : {in_fd, out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1], exec_pipe[0],
                   exec_pipe[1]})
      close(fd);
    return result;
  }
  if (pid == 0) {
    // Child: only async-signal-safe calls until exec.
    // Its own process group, so that a kill reaches anything it started.
    setpgid(0, 0);
    int code = 0;
    if (chdir(dir_text.c_str()) != 0 || dup2(in_fd, 0) < 0 || dup2(out_pipe[1], 1) < 0 ||
        dup2(err_pipe[1], 2) < 0) {
      code = errno;
    } else {
      signal(SIGPIPE, SIG_DFL);
      char* const argv[] = {const_cast<char*>(binary.c_str()), nullptr};
      execv(binary.c_str(), argv);
      code = errno;
    }
    ssize_t ignored = write(exec_pipe[1], &code, sizeof code);
    (void)ignored;
    _exit(127);
  }
  setpgid(pid, pid);  // also here, whichever of the two runs first
  close(in_fd);
  close(out_pipe[1]);
  close(err_pipe[1]);
  close(exec_pipe[1]);

  const auto deadline = std::chrono::steady_clock::now() + kTimeout;
  bool killed = false;
  auto kill_child = [&](const std::string& why) {
    if (!killed) {
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      killed = true;
      result.failure = why;
    }
  };

  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open_count = 2;
  while (open_count > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      kill_child("no end after " + std::to_string(kTimeout.count()) + " s: killed");
      break;
    }
    const int ready = poll(fds, 2, static_cast<int>(left.count()));
    if (ready < 0) {
      if (errno == EINTR) continue;
      kill_child(std::string("poll: ") + std::strerror(errno));
      break;
    }
    for (int k = 0; k < 2; ++k) {
      if (fds[k].fd < 0 || fds[k].revents == 0) continue;
      char buf[65536];
      const ssize_t n = read(fds[k].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[k]->append(buf, static_cast<std::size_t>(n));
        if (sinks[k]->size() > kOutputCap) kill_child("more than 16 MiB of output: killed");
      } else if (n == 0 || errno != EINTR) {
        close(fds[k].fd);
        fds[k].fd = -1;
        --open_count;
      }
    }
    if (killed) break;
  }

  // The streams are closed (or the child was killed): wait for its end,
  // still within the deadline.
  for (;;) {
    const pid_t done = waitpid(pid, &result.wait_status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) {
      result.failure = std::string("waitpid: ") + std::strerror(errno);
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline)
      kill_child("no end after " + std::to_string(kTimeout.count()) + " s: killed");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (auto& f : fds)
    if (f.fd >= 0) close(f.fd);

  int exec_errno = 0;
  if (read(exec_pipe[0], &exec_errno, sizeof exec_errno) == sizeof exec_errno)
    result.failure = "cannot run " + binary + ": " + std::strerror(exec_errno);
  close(exec_pipe[0]);
  return result;
}

// A fresh empty directory, removed again when the case ends.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "calcaixa_e2e_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
    } else {
      path_ = pattern;
    }
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::set<std::string> EntryNames(const fs::path& dir) {
  std::set<std::string> names;
  if (fs::is_directory(dir))
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(CasesRoot(), ec))
    if (e.is_directory()) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class EndToEnd : public testing::TestWithParam<std::string> {};

TEST_P(EndToEnd, MatchesExpectedOutputAndFiles) {
  const fs::path dir = CasesRoot() / GetParam();
  const fs::path expected = dir / "expected";

  // The case's layout: anything unknown is a typo that would silently
  // weaken the case.
  for (const auto& name : EntryNames(dir))
    EXPECT_TRUE(name == "input" || name == "about" || name == "before" || name == "expected")
        << "unknown entry in the case: " << Visible(name);
  for (const auto& name : EntryNames(expected))
    EXPECT_TRUE(name == "stdout" || name == "stderr" || name == "status" || name == "files")
        << "unknown entry in expected/: " << Visible(name);
  ASSERT_TRUE(fs::is_regular_file(dir / "input")) << "the case has no input";
  ASSERT_TRUE(fs::is_regular_file(expected / "stdout")) << "the case has no expected/stdout";
  // git keeps no empty directory: a case without expected/files expects the
  // run to leave no file at all.

  TempDir work;
  ASSERT_FALSE(work.path().empty());
  if (fs::is_directory(dir / "before"))
    for (const auto& e : fs::directory_iterator(dir / "before"))
      fs::copy_file(e.path(), work.path() / e.path().filename());

  const RunResult run = RunProgram(work.path(), dir / "input");
  ASSERT_TRUE(run.failure.empty())
      << run.failure << "\nlast console output: "
      << Visible(run.out.substr(run.out.size() - std::min<std::size_t>(run.out.size(), 400)));

  const std::string diff_out = FirstDifference(ReadFile(expected / "stdout"), run.out);
  EXPECT_TRUE(diff_out.empty()) << "stdout: " << diff_out;

  const std::string want_err =
      fs::exists(expected / "stderr") ? ReadFile(expected / "stderr") : std::string();
  const std::string diff_err = FirstDifference(want_err, run.err);
  EXPECT_TRUE(diff_err.empty()) << "stderr: " << diff_err;

  int want_status = 0;
  if (fs::exists(expected / "status")) {
    std::istringstream in(ReadFile(expected / "status"));
    ASSERT_TRUE(in >> want_status) << "expected/status holds no number";
  }
  if (WIFSIGNALED(run.wait_status)) {
    ADD_FAILURE() << "the program was killed by signal " << WTERMSIG(run.wait_status);
  } else {
    const int exit_status = WEXITSTATUS(run.wait_status);
    EXPECT_EQ(exit_status, want_status) << "exit status";
  }

  const std::set<std::string> want_files = fs::is_directory(expected / "files")
                                               ? EntryNames(expected / "files")
                                               : std::set<std::string>();
  const std::set<std::string> got_files = EntryNames(work.path());
  for (const auto& name : want_files)
    if (!got_files.count(name)) ADD_FAILURE() << "missing file " << Visible(name);
  for (const auto& name : got_files)
    if (!want_files.count(name)) ADD_FAILURE() << "unexpected file " << Visible(name);
  for (const auto& name : want_files) {
    if (!got_files.count(name)) continue;
    const fs::path got_path = work.path() / name;
    if (!fs::is_regular_file(got_path)) {
      ADD_FAILURE() << Visible(name) << " is not a regular file";
      continue;
    }
    const std::string diff =
        FirstDifference(ReadFile(expected / "files" / name), ReadFile(got_path));
    EXPECT_TRUE(diff.empty()) << "file " << Visible(name) << ": " << diff;
  }
}

std::string CaseTestName(const testing::TestParamInfo<std::string>& info) {
  std::string name;
  for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, EndToEnd, testing::ValuesIn(CaseNames()), CaseTestName);

TEST(EndToEndCases, DirectoryHoldsCases) {
  const auto names = CaseNames();
  EXPECT_FALSE(names.empty()) << "no case directories under " << CasesRoot();
}

}  // namespace
