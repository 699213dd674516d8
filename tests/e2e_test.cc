// End-to-end runs of the built program. Every directory under
// tests/data/e2e is one case (see the README there): the keyboard bytes go
// to the program's standard input in a fresh directory holding the case's
// before/ files, and the console output, the error stream, the exit status
// and every file left in the directory must equal the expected ones byte
// for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "test_process.h"

namespace fs = std::filesystem;

namespace {

constexpr auto kTimeout = std::chrono::seconds(10);
// A program that loops while writing is stopped before it fills the memory.
constexpr std::size_t kOutputCap = 16u << 20;

fs::path CasesRoot() { return fs::path(CALCAIXA_TESTDATA) / "e2e"; }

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
  for (const auto& name : FileNames(dir))
    EXPECT_TRUE(name == "input" || name == "about" || name == "before" || name == "expected")
        << "unknown entry in the case: " << Visible(name);
  for (const auto& name : FileNames(expected))
    EXPECT_TRUE(name == "stdout" || name == "stderr" || name == "status" || name == "files")
        << "unknown entry in expected/: " << Visible(name);
  ASSERT_TRUE(fs::is_regular_file(dir / "input")) << "the case has no input";
  ASSERT_TRUE(fs::is_regular_file(expected / "stdout")) << "the case has no expected/stdout";
  // git keeps no empty directory: a case without expected/files expects the
  // run to leave no file at all.

  TempDir work;
  ASSERT_FALSE(work.path.empty());
  if (fs::is_directory(dir / "before"))
    for (const auto& e : fs::directory_iterator(dir / "before"))
      fs::copy_file(e.path(), work.path / e.path().filename());

  const Outcome run = RunProgram({.argv = {CALCAIXA_BINARY},
                                  .dir = work.path,
                                  .input = dir / "input",
                                  .timeout = kTimeout,
                                  .output_cap = kOutputCap});
  // A run that could not be judged: not started, killed for its time or
  // its output (an end by a signal of its own is judged below).
  ASSERT_TRUE(run.exited || run.signal != 0)
      << run.failure << "\nlast console output: "
      << Visible(run.out.substr(run.out.size() - std::min<std::size_t>(run.out.size(), 400)));

  const std::string diff_out = FirstDifference(ReadNeededFile(expected / "stdout"), run.out);
  EXPECT_TRUE(diff_out.empty()) << "stdout: " << diff_out;

  const std::string want_err =
      fs::exists(expected / "stderr") ? ReadNeededFile(expected / "stderr") : std::string();
  const std::string diff_err = FirstDifference(want_err, run.err);
  EXPECT_TRUE(diff_err.empty()) << "stderr: " << diff_err;

  int want_status = 0;
  if (fs::exists(expected / "status")) {
    const std::string text = ReadNeededFile(expected / "status");
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), want_status);
    ASSERT_TRUE(ec == std::errc() && (end == text.data() + text.size() || *end == '\n'))
        << "expected/status holds no number";
  }
  if (run.signal != 0) {
    ADD_FAILURE() << "the program was killed by signal " << run.signal;
  } else {
    EXPECT_EQ(run.status, want_status) << "exit status";
  }

  const std::set<std::string> want_files = fs::is_directory(expected / "files")
                                               ? FileNames(expected / "files")
                                               : std::set<std::string>();
  const std::set<std::string> got_files = FileNames(work.path);
  for (const auto& name : want_files)
    if (!got_files.count(name)) ADD_FAILURE() << "missing file " << Visible(name);
  for (const auto& name : got_files)
    if (!want_files.count(name)) ADD_FAILURE() << "unexpected file " << Visible(name);
  for (const auto& name : want_files) {
    if (!got_files.count(name)) continue;
    const fs::path got_path = work.path / name;
    if (!fs::is_regular_file(got_path)) {
      ADD_FAILURE() << Visible(name) << " is not a regular file";
      continue;
    }
    const std::string diff =
        FirstDifference(ReadNeededFile(expected / "files" / name), ReadNeededFile(got_path));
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
