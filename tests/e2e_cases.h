// The end-to-end cases (every directory under tests/data/e2e, see the README
// there) and their runner, shared by the driver of the built program
// (e2e_test.cc) and by the run of the Windows program under Wine
// (wine_test.cc): the keyboard bytes go to the program's standard input in a
// fresh directory holding the case's before/ files, and the console output,
// the error stream, the exit status and every file left in the directory
// must equal the expected ones byte for byte. Also the byte comparisons with
// the first differing line that both use elsewhere.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "test_process.h"

namespace e2e {

inline constexpr auto kTimeout = std::chrono::seconds(10);
// A program that loops while writing is stopped before it fills the memory.
inline constexpr std::size_t kOutputCap = 16u << 20;

inline std::filesystem::path CasesRoot() {
  return std::filesystem::path(CALCAIXA_TESTDATA) / "e2e";
}

// Bytes shown so that blanks, line ends and code page 850 letters stay visible.
inline std::string Visible(const std::string& bytes) {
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
inline std::vector<std::string> SplitLines(const std::string& bytes) {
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
inline std::string FirstDifference(const std::string& expected, const std::string& actual) {
  if (expected == actual) return {};
  const auto want = SplitLines(expected);
  const auto got = SplitLines(actual);
  std::size_t i = 0;
  while (i < want.size() && i < got.size() && want[i] == got[i]) ++i;
  std::ostringstream msg;
  msg << "first difference at line " << i + 1 << " (expected " << expected.size() << " bytes in "
      << want.size() << " lines, got " << actual.size() << " bytes in " << got.size()
      << " lines)\n";
  msg << "  expected: " << (i < want.size() ? Visible(want[i]) : "(no more lines)") << "\n";
  msg << "  actual:   " << (i < got.size() ? Visible(got[i]) : "(no more lines)");
  return msg.str();
}

// The test fails, naming `what` and the first differing line, unless the
// bytes are equal.
inline void ExpectSameBytes(const std::string& what, const std::string& expected,
                            const std::string& actual) {
  const std::string diff = FirstDifference(expected, actual);
  EXPECT_TRUE(diff.empty()) << what << ": " << diff;
}

// Every file of `got_dir` must be one of `want_dir` (none when it does not
// exist) with the same bytes, and none of `want_dir` may be missing.
inline void ExpectSameFiles(const std::filesystem::path& want_dir,
                            const std::filesystem::path& got_dir) {
  const std::set<std::string> want_files =
      std::filesystem::is_directory(want_dir) ? FileNames(want_dir) : std::set<std::string>();
  const std::set<std::string> got_files = FileNames(got_dir);
  for (const auto& name : want_files)
    if (!got_files.count(name)) ADD_FAILURE() << "missing file " << Visible(name);
  for (const auto& name : got_files)
    if (!want_files.count(name)) ADD_FAILURE() << "unexpected file " << Visible(name);
  for (const auto& name : want_files) {
    if (!got_files.count(name)) continue;
    const std::filesystem::path got_path = got_dir / name;
    if (!std::filesystem::is_regular_file(got_path)) {
      ADD_FAILURE() << Visible(name) << " is not a regular file";
      continue;
    }
    ExpectSameBytes("file " + Visible(name), ReadNeededFile(want_dir / name),
                    ReadNeededFile(got_path));
  }
}

inline std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(CasesRoot(), ec))
    if (e.is_directory()) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

inline std::string CaseTestName(const testing::TestParamInfo<std::string>& info) {
  std::string name;
  for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// Runs the case `name` with `command` (the program, after whatever runs it,
// such as an emulator) and the variables `env`, and checks the run against
// the case's expected outputs and files.
inline void CheckCase(const std::string& name, const std::vector<std::string>& command,
                      const std::map<std::string, std::string>& env = {}) {
  namespace fs = std::filesystem;
  const fs::path dir = CasesRoot() / name;
  const fs::path expected = dir / "expected";

  // The case's layout: anything unknown is a typo that would silently
  // weaken the case.
  for (const auto& entry : FileNames(dir))
    EXPECT_TRUE(entry == "input" || entry == "about" || entry == "before" || entry == "expected")
        << "unknown entry in the case: " << Visible(entry);
  for (const auto& entry : FileNames(expected))
    EXPECT_TRUE(entry == "stdout" || entry == "stderr" || entry == "status" || entry == "files")
        << "unknown entry in expected/: " << Visible(entry);
  ASSERT_TRUE(fs::is_regular_file(dir / "input")) << "the case has no input";
  ASSERT_TRUE(fs::is_regular_file(expected / "stdout")) << "the case has no expected/stdout";
  // git keeps no empty directory: a case without expected/files expects the
  // run to leave no file at all.

  TempDir work;
  ASSERT_FALSE(work.path.empty());
  if (fs::is_directory(dir / "before"))
    for (const auto& e : fs::directory_iterator(dir / "before"))
      fs::copy_file(e.path(), work.path / e.path().filename());

  const Outcome run = RunProgram({.argv = command,
                                  .dir = work.path,
                                  .input = dir / "input",
                                  .env = env,
                                  .timeout = kTimeout,
                                  .output_cap = kOutputCap});
  // A run that could not be judged: not started, killed for its time or
  // its output (an end by a signal of its own is judged below).
  ASSERT_TRUE(run.exited || run.signal != 0)
      << run.failure << "\nlast console output: "
      << Visible(run.out.substr(run.out.size() - std::min<std::size_t>(run.out.size(), 400)));

  ExpectSameBytes("stdout", ReadNeededFile(expected / "stdout"), run.out);
  ExpectSameBytes(
      "stderr",
      fs::exists(expected / "stderr") ? ReadNeededFile(expected / "stderr") : std::string(),
      run.err);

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

  ExpectSameFiles(expected / "files", work.path);
}

}  // namespace e2e
