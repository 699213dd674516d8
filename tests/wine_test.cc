// The Windows build of both programs (calcaixa.exe, calcaixa-curvas.exe,
// cross-built with MinGW-w64) run under Wine against this build's Linux
// programs: the end-to-end cases, random sessions and the companion's pages
// byte for byte; names the two systems treat apart (accents, characters and
// device names Windows cannot hold); a stop while the keyboard read waits;
// and the Windows unit tests. One wineserver, kept running for the suite,
// serves every run, in a Wine prefix of its own kept in the build directory
// (made once, in a few seconds).
//
// The Windows build is the directory CALCAIXA_WINDOWS_DIR (set by the build
// when it cross-builds one), else the environment variable of that name;
// without one holding calcaixa.exe, or without wine, the suite is skipped.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "e2e_cases.h"
#include "test_process.h"

namespace fs = std::filesystem;

namespace {

using e2e::ExpectSameBytes;
using e2e::Visible;

// Each run's bound: a run under Wine takes a tenth of a second or so once
// the server is up.
constexpr auto kRunTimeout = std::chrono::seconds(30);
// Making a new prefix takes some seconds, more on a busy machine.
constexpr auto kStartTimeout = std::chrono::seconds(180);

fs::path WindowsDirectory() {
  std::string dir = CALCAIXA_WINDOWS_DIR;
  if (dir.empty()) {
    const char* from_env = std::getenv("CALCAIXA_WINDOWS_DIR");
    if (from_env != nullptr) dir = from_env;
  }
  return dir;
}

// What a run of both programs left: its outcome and the directory it ran in.
struct Ran {
  Outcome outcome;
  fs::path dir;
};

// The same run on both systems must give the same console bytes, error
// stream, status and files (names and bytes).
void ExpectSameRun(const Ran& linux_run, const Ran& windows_run) {
  ASSERT_TRUE(linux_run.outcome.exited) << "Linux: " << linux_run.outcome.failure;
  ASSERT_TRUE(windows_run.outcome.exited) << "Windows: " << windows_run.outcome.failure;
  ExpectSameBytes("stdout", linux_run.outcome.out, windows_run.outcome.out);
  ExpectSameBytes("stderr", linux_run.outcome.err, windows_run.outcome.err);
  EXPECT_EQ(linux_run.outcome.status, windows_run.outcome.status) << "exit status";
  e2e::ExpectSameFiles(linux_run.dir, windows_run.dir);
}

// A number as the user would type it, shortest form.
std::string NumberText(double v) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
  return std::string(buf, ec == std::errc() ? end : buf);
}

double ParseDouble(std::string_view text, bool& ok) {
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  ok = ec == std::errc() && end == text.data() + text.size() && !text.empty();
  return v;
}

// Empty when two CSV files agree: the same rows and cells, text cells equal,
// numeric cells within 1e-9 relative (the two systems' mathematics libraries
// may differ in the last bits).
std::string CsvDifference(const std::string& want, const std::string& got) {
  const std::vector<std::string> want_rows = Lines(want);
  const std::vector<std::string> got_rows = Lines(got);
  if (want_rows.size() != got_rows.size()) {
    return std::to_string(want_rows.size()) + " rows expected, " + std::to_string(got_rows.size()) +
           " found";
  }
  for (std::size_t r = 0; r < want_rows.size(); ++r) {
    const std::vector<std::string> a = Cells(want_rows[r]);
    const std::vector<std::string> b = Cells(got_rows[r]);
    if (a.size() != b.size()) return "row " + std::to_string(r + 1) + ": other number of cells";
    for (std::size_t c = 0; c < a.size(); ++c) {
      if (a[c] == b[c]) continue;
      bool a_number = false;
      bool b_number = false;
      const double x = ParseDouble(a[c], a_number);
      const double y = ParseDouble(b[c], b_number);
      if (a_number && b_number && std::isfinite(x) && std::isfinite(y) &&
          std::fabs(x - y) <= 1e-9 * std::max(std::fabs(x), std::fabs(y))) {
        continue;
      }
      return "row " + std::to_string(r + 1) + ", cell " + std::to_string(c + 1) + ": expected " +
             Visible(a[c]) + ", got " + Visible(b[c]);
    }
  }
  return {};
}

// A keyboard session of random driver data and menu answers, mostly
// sensible, with odd numbers (0, negatives, 1e30, tiny ones, exponents in
// the D form), null answers, menu answers that are no number, and now and
// then a malformed number (which ends the run) or input cut short. An odd
// answer may bring a question again (a duct of no length), so that later
// answers meet other questions: the sessions stay valid input all the same.
// Every fifth session has a negative VAS or QTS and accepts the table, whose
// rows are then not-a-numbers; every fifth another a QTS of 0 or a VAS of
// 1E-30, whose tables run to hundreds of rows.
std::string RandomSession(std::mt19937& rng, int index) {
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  auto pick = [&](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
  };
  auto number = [&](double lo, double hi) {
    return NumberText(std::uniform_real_distribution<double>(lo, hi)(rng));
  };
  const std::vector<std::string> odd = {"0",     "-1",    "-37.5", "1e30", "-1E30", "1E-30",
                                        "1.5D2", "2.5-1", ",",     "2*",   " 7 ,",  "\t3"};
  const std::vector<std::string> malformed = {"abc", "1.2.3", "--4", "1e", "3*x"};
  auto answer = [&](double lo, double hi) {
    if (chance(0.01)) return pick(malformed);
    if (chance(0.2)) return pick(odd);
    return number(lo, hi);
  };

  std::vector<std::string> lines;
  lines.push_back(pick({"abc", "WOOF8", "t" + std::to_string(index), "0123456789", "ABCDEFGHIJKLMN",
                        "'a b'", "x_y-z", ","}));
  const bool nan_table = index % 5 == 0;
  const bool long_table = index % 5 == 1;
  const bool negative_vas = nan_table && chance(0.5);
  const bool tiny_vas = long_table && chance(0.5);
  lines.push_back(negative_vas ? "-" + number(5, 300)
                  : tiny_vas   ? "1E-30"
                               : answer(5, 300));  // VAS
  lines.push_back(nan_table && !negative_vas ? "-" + number(0.1, 1.5)
                  : long_table && !tiny_vas  ? "0"
                                             : answer(0.15, 1.5));  // QTS
  lines.push_back(answer(12, 90));                                 // FS
  lines.push_back(chance(0.2) ? "0" : answer(0.2, 2));             // QES
  const int designs = std::uniform_int_distribution<int>(1, 3)(rng);
  for (int d = 0; d < designs; ++d) {
    if (chance(0.1)) lines.push_back(pick({"x", "?", "um"}));  // the menu is shown again
    // Sealed designs ask no question again: the tables are reached.
    const bool sealed = nan_table || long_table || chance(0.5);
    lines.push_back(sealed ? "1" : chance(0.9) ? "2" : ",");
    if (sealed) {
      lines.push_back(answer(0.5, 1.5));  // QTC
    } else {
      lines.push_back(chance(0.3) ? "," : answer(5, 200));  // volume, or the suggestion
      lines.push_back(answer(4, 30));                       // duct diameter
      lines.push_back(chance(0.1) ? pick({"0", "-1", ","})
                                  : std::to_string(std::uniform_int_distribution<int>(1, 4)(rng)));
    }
    lines.push_back(d + 1 < designs ? "2" : "1");
  }
  lines.push_back(nan_table || long_table || chance(0.5) ? "1" : "0");  // the table offer
  if (chance(0.1)) {
    lines.resize(std::uniform_int_distribution<std::size_t>(1, lines.size())(rng));
  }
  const std::string end = chance(0.15) ? "\r\n" : "\n";
  std::string keys;
  for (const std::string& line : lines) keys += line + end;
  return keys;
}

struct WineSlow : testing::Test {
  static void SetUpTestSuite() {
    skip_.clear();
    broken_.clear();
    dir_ = WindowsDirectory();
    if (dir_.empty()) {
      skip_ =
          "no Windows build: this build made none (MinGW-w64 missing) and the environment "
          "variable CALCAIXA_WINDOWS_DIR names none";
      return;
    }
    if (!fs::is_regular_file(dir_ / "calcaixa.exe")) {
      skip_ = "no calcaixa.exe in the Windows build " + dir_.string();
      return;
    }
    wine_ = FindTool("wine");
    const std::string wineserver = FindTool("wineserver");
    if (wine_.empty() || wineserver.empty()) {
      skip_ = "wine is not installed (Debian: apt install wine wine64)";
      return;
    }
    prefix_ = fs::path(CALCAIXA_BUILD_DIR) / "wineprefix";
    std::error_code ec;
    fs::create_directories(prefix_, ec);  // the server starts in it
    // A server of this prefix from an earlier run may still be there: -p
    // then fails and that one serves.
    RunProgram({.argv = {wineserver, "-p"}, .env = Environment(), .timeout = kStartTimeout});
    // The first program also makes the prefix when it is new, and starts
    // Wine's own services, which then stay with the server (and never
    // again hold a test's pipes open).
    const Outcome first =
        RunProgram({.argv = {wine_, (dir_ / "calcaixa.exe").string(), "--version"},
                    .env = Environment(),
                    .timeout = kStartTimeout});
    if (!first.exited || first.status != 0 || !first.out.starts_with("calcaixa ")) {
      broken_ = "calcaixa.exe --version under Wine: " + first.failure + " status " +
                std::to_string(first.status) + "\n" + first.out + first.err;
    }
  }

  static void TearDownTestSuite() {
    if (prefix_.empty()) return;
    const std::string wineserver = FindTool("wineserver");
    RunProgram({.argv = {wineserver, "-k"}, .env = Environment(), .timeout = kStartTimeout});
    prefix_.clear();
  }

  void SetUp() override {
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    ASSERT_TRUE(broken_.empty()) << broken_;
  }

  // Every Wine run: this suite's prefix, no debug messages, no dialog to
  // install Mono or Gecko when the prefix is made, and a UTF-8 locale,
  // which Wine's names on the Linux disk follow (under the C locale it
  // cannot make a file named with an accent).
  static std::map<std::string, std::string> Environment() {
    return {{"WINEPREFIX", prefix_.string()},
            {"WINEDEBUG", "-all"},
            {"WINEDLLOVERRIDES", "mscoree,mshtml="},
            {"LC_ALL", "C.UTF-8"},
            {"DISPLAY", kUnsetEnv}};
  }

  // The command that runs the Windows program `exe` of the build.
  static std::vector<std::string> Command(const std::string& exe) {
    return {wine_, (dir_ / exe).string()};
  }

  static Outcome RunWindows(const std::string& exe, const std::vector<std::string>& args,
                            const fs::path& dir, const std::string& input = "") {
    std::vector<std::string> argv = Command(exe);
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram({.argv = argv,
                       .dir = dir,
                       .input_bytes = input,
                       .env = Environment(),
                       .timeout = kRunTimeout,
                       .output_cap = e2e::kOutputCap});
  }

  static Outcome RunLinux(const std::string& program, const std::vector<std::string>& args,
                          const fs::path& dir, const std::string& input = "") {
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram({.argv = argv,
                       .dir = dir,
                       .input_bytes = input,
                       .timeout = kRunTimeout,
                       .output_cap = e2e::kOutputCap});
  }

  static inline std::string skip_;    // why the suite is skipped
  static inline std::string broken_;  // why Wine could not run the Windows program
  static inline std::string wine_;
  static inline fs::path dir_;
  static inline fs::path prefix_;
};

// The Windows dialogue gives every end-to-end case's golden bytes.
TEST_F(WineSlow, EndToEndCasesMatchTheirExpectedFiles) {
  const std::vector<std::string> names = e2e::CaseNames();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE("case " + name);
    e2e::CheckCase(name, Command("calcaixa.exe"), Environment());
  }
}

// Random sessions give the Linux program's console, status and files.
TEST_F(WineSlow, RandomSessionsMatchTheLinuxProgram) {
  std::mt19937 rng(20261213);
  for (int i = 0; i < 40; ++i) {
    const std::string keys = RandomSession(rng, i);
    SCOPED_TRACE("session " + std::to_string(i) + ": " + Visible(keys));
    TempDir on_linux;
    TempDir on_windows;
    ASSERT_FALSE(on_linux.path.empty() || on_windows.path.empty());
    const Ran linux_run{RunLinux(CALCAIXA_BINARY, {}, on_linux.path, keys), on_linux.path};
    const Ran windows_run{RunWindows("calcaixa.exe", {}, on_windows.path, keys), on_windows.path};
    ExpectSameRun(linux_run, windows_run);
  }
}

// The companion on every log of the end-to-end cases, the even ones with
// the default options, the odd ones with the driver's limits (excursion,
// air speed, maximum level) and a lossless box: the same page and summary,
// the same CSV within the last bits.
TEST_F(WineSlow, CurvasGivesTheSamePagesOnTheEndToEndLogs) {
  std::vector<fs::path> logs;
  for (const std::string& name : e2e::CaseNames()) {
    const fs::path files = e2e::CasesRoot() / name / "expected" / "files";
    for (const std::string& file : FileNames(files)) {
      if (file.ends_with(".rtf") && !file.starts_with("tab_")) logs.push_back(files / file);
    }
  }
  ASSERT_GT(logs.size(), 20u);
  const std::vector<std::string> limits = {"--sd",    "220",        "--xmax", "6",    "--pe",
                                           "100",     "--potencia", "50",     "--re", "6.2",
                                           "--corte", "150",        "--ql",   "inf"};
  for (std::size_t i = 0; i < logs.size(); ++i) {
    const std::string name = logs[i].filename().string();
    SCOPED_TRACE(logs[i].string());
    std::vector<std::string> args = {"--csv", "curvas.csv"};
    if (i % 2 == 1) args.insert(args.end(), limits.begin(), limits.end());
    args.push_back(name);
    TempDir on_linux;
    TempDir on_windows;
    ASSERT_FALSE(on_linux.path.empty() || on_windows.path.empty());
    fs::copy_file(logs[i], on_linux.path / name);
    fs::copy_file(logs[i], on_windows.path / name);
    const Outcome l = RunLinux(CALCAIXA_CURVAS_BINARY, args, on_linux.path);
    const Outcome w = RunWindows("calcaixa-curvas.exe", args, on_windows.path);
    ASSERT_TRUE(l.exited && w.exited) << l.failure << w.failure;
    ExpectSameBytes("summary", l.out, w.out);
    ExpectSameBytes("stderr", l.err, w.err);
    EXPECT_EQ(l.status, w.status);
    EXPECT_EQ(FileNames(on_linux.path), FileNames(on_windows.path));
    const std::string page = name.substr(0, name.size() - 4) + ".html";
    ExpectSameBytes("page", ReadNeededFile(on_linux.path / page),
                    ReadNeededFile(on_windows.path / page));
    const std::string csv = CsvDifference(ReadNeededFile(on_linux.path / "curvas.csv"),
                                          ReadNeededFile(on_windows.path / "curvas.csv"));
    EXPECT_TRUE(csv.empty()) << "CSV: " << csv;
  }
}

// A code typed in code page 850 through a pipe: the Windows files carry the
// characters, which Wine writes to the Linux disk in UTF-8, blanks kept; the
// bytes inside are those of the Linux program, whose names keep the code's
// bytes. The companion then finds the log by that name.
TEST_F(WineSlow, AccentedCodeNamesTheFilesWithItsCharacters) {
  const std::string keys = "Falc\xC6o\n50\n0.25\n20\n0.5\n2\n,\n5\n1\n1\n1\n";
  TempDir on_linux;
  TempDir on_windows;
  ASSERT_FALSE(on_linux.path.empty() || on_windows.path.empty());
  const Outcome l = RunLinux(CALCAIXA_BINARY, {}, on_linux.path, keys);
  const Outcome w = RunWindows("calcaixa.exe", {}, on_windows.path, keys);
  ASSERT_TRUE(l.exited && w.exited) << l.failure << w.failure;
  ASSERT_EQ(l.status, 0) << l.err;
  ExpectSameBytes("stdout", l.out, w.out);
  ExpectSameBytes("stderr", l.err, w.err);
  EXPECT_EQ(w.status, 0);

  const std::string log_cp850 = "Falc\xC6o    .rtf";
  const std::string log_utf8 = "Falc\xC3\xA3o    .rtf";
  ASSERT_EQ(FileNames(on_linux.path),
            (std::set<std::string>{log_cp850, "tab_" + log_cp850, "temp.tmp"}));
  ASSERT_EQ(FileNames(on_windows.path),
            (std::set<std::string>{log_utf8, "tab_" + log_utf8, "temp.tmp"}));
  for (const auto& [linux_name, windows_name] :
       std::vector<std::pair<std::string, std::string>>{{log_cp850, log_utf8},
                                                        {"tab_" + log_cp850, "tab_" + log_utf8},
                                                        {"temp.tmp", "temp.tmp"}}) {
    ExpectSameBytes("file " + Visible(windows_name), ReadNeededFile(on_linux.path / linux_name),
                    ReadNeededFile(on_windows.path / windows_name));
  }

  // Both companions show the name in UTF-8.
  const Outcome lc = RunLinux(CALCAIXA_CURVAS_BINARY, {log_cp850}, on_linux.path);
  const Outcome wc = RunWindows("calcaixa-curvas.exe", {log_utf8}, on_windows.path);
  ASSERT_TRUE(lc.exited && wc.exited) << lc.failure << wc.failure;
  EXPECT_EQ(lc.status, 0) << lc.err;
  EXPECT_EQ(wc.status, 0) << wc.err;
  ExpectSameBytes("summary", lc.out, wc.out);
  ExpectSameBytes("stderr", lc.err, wc.err);
  ExpectSameBytes("page", ReadNeededFile(on_linux.path / "Falc\xC6o    .html"),
                  ReadNeededFile(on_windows.path / "Falc\xC3\xA3o    .html"));
}

// A code Windows cannot hold in a name (`\ : * ? " < > |`, a control
// character, a device name before or without an extension) ends the
// Windows run as a name outside the folder ends it on Linux: the same
// console, message, status, and no file. Where Linux refuses the name too,
// both runs are the same; names just beside the devices are accepted.
TEST_F(WineSlow, NamesWindowsCannotHoldEndTheRunAsAnUnopenableName) {
  struct Code {
    std::string typed;   // the answer
    std::string stored;  // the code it gives
    bool refused;        // by the Windows program
  };
  const std::vector<Code> codes = {
      {"'a\\b'", "a\\b", true},     {"a:b", "a:b", true},       {"a*b", "a*b", true},
      {"a?b", "a?b", true},         {"a\"b", "a\"b", true},     {"a<b", "a<b", true},
      {"a>b", "a>b", true},         {"a|b", "a|b", true},       {"a\x01z", "a\x01z", true},
      {"x\x1f", "x\x1f", true},     {"CON", "CON", true},       {"nul", "nul", true},
      {"COM1", "COM1", true},       {"lpt9", "lpt9", true},     {"Aux.x", "Aux.x", true},
      {"COM\xFB", "COM\xFB", true},  // COM and a superscript one
      {"'../x'", "../x", true},     {"'..\\x'", "..\\x", true}, {"CONX", "CONX", false},
      {"COM10", "COM10", false},    {"nula", "nula", false}};
  const std::string rest = "\n50\n0.25\n20\n0.5\n1\n0.8\n1\n0\n";

  // The Linux program's end for a name outside the folder: its console
  // bytes up to the log's opening, its status and its reason.
  TempDir reference_dir;
  ASSERT_FALSE(reference_dir.path.empty());
  const Outcome reference = RunLinux(CALCAIXA_BINARY, {}, reference_dir.path, "'../x'" + rest);
  const std::string reference_head = "calcaixa: cannot open file '../x      .rtf': ";
  ASSERT_TRUE(reference.err.starts_with(reference_head)) << reference.err;
  ASSERT_EQ(reference.status, 2);
  const std::string reason = reference.err.substr(reference_head.size());

  for (const Code& code : codes) {
    SCOPED_TRACE("code " + Visible(code.typed));
    TempDir on_linux;
    TempDir on_windows;
    ASSERT_FALSE(on_linux.path.empty() || on_windows.path.empty());
    const Ran linux_run{RunLinux(CALCAIXA_BINARY, {}, on_linux.path, code.typed + rest),
                        on_linux.path};
    const Ran windows_run{RunWindows("calcaixa.exe", {}, on_windows.path, code.typed + rest),
                          on_windows.path};
    const bool linux_refuses = linux_run.outcome.status != 0;
    if (linux_refuses || !code.refused) {
      ExpectSameRun(linux_run, windows_run);
      continue;
    }
    const Outcome& w = windows_run.outcome;
    ASSERT_TRUE(w.exited) << w.failure;
    std::string shown = code.stored;
    shown.resize(10, ' ');
    ExpectSameBytes("stdout", reference.out, w.out);
    ExpectSameBytes("stderr", "calcaixa: cannot open file '" + shown + ".rtf': " + reason, w.err);
    EXPECT_EQ(w.status, reference.status);
    EXPECT_EQ(FileNames(on_windows.path), std::set<std::string>()) << "files left";
  }
}

// The companion twice in one folder on the same log: the second run finds
// the first one's page and CSV beside the log and replaces them, which a
// broken check of "the same file" would refuse as the log itself. Naming
// the log as the output is refused on both systems alike.
TEST_F(WineSlow, CurvasRunsTwiceInOneFolder) {
  const fs::path source =
      e2e::CasesRoot() / "three_designs" / "expected" / "files" / "abc       .rtf";
  ASSERT_TRUE(fs::is_regular_file(source));
  const std::string log = "abc       .rtf";
  TempDir on_windows;
  TempDir on_linux;
  ASSERT_FALSE(on_linux.path.empty() || on_windows.path.empty());
  fs::copy_file(source, on_windows.path / log);
  fs::copy_file(source, on_linux.path / log);
  const std::vector<std::string> args = {"--csv", "abc.csv", log};
  const Outcome first = RunWindows("calcaixa-curvas.exe", args, on_windows.path);
  ASSERT_TRUE(first.exited) << first.failure;
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string page = ReadNeededFile(on_windows.path / "abc       .html");
  const std::string csv = ReadNeededFile(on_windows.path / "abc.csv");
  const Outcome second = RunWindows("calcaixa-curvas.exe", args, on_windows.path);
  ASSERT_TRUE(second.exited) << second.failure;
  EXPECT_EQ(second.status, 0) << second.err;
  ExpectSameBytes("second summary", first.out, second.out);
  ExpectSameBytes("second stderr", first.err, second.err);
  ExpectSameBytes("second page", page, ReadNeededFile(on_windows.path / "abc       .html"));
  ExpectSameBytes("second CSV", csv, ReadNeededFile(on_windows.path / "abc.csv"));

  for (const std::string& output : {log, "./" + log}) {
    SCOPED_TRACE("-o " + output);
    const Outcome l = RunLinux(CALCAIXA_CURVAS_BINARY, {"-o", output, log}, on_linux.path);
    const Outcome w = RunWindows("calcaixa-curvas.exe", {"-o", output, log}, on_windows.path);
    ASSERT_TRUE(l.exited && w.exited) << l.failure << w.failure;
    EXPECT_EQ(l.status, 2);
    EXPECT_EQ(w.status, 2);
    ExpectSameBytes("stderr", l.err, w.err);
    ExpectSameBytes("stdout", l.out, w.out);
  }
  ExpectSameBytes("log", ReadNeededFile(source), ReadNeededFile(on_windows.path / log));
  EXPECT_EQ(FileNames(on_windows.path), (std::set<std::string>{log, "abc       .html", "abc.csv"}));
}

// Ctrl-C while the program waits for the keyboard (a pipe the test keeps
// open): the read is left behind, "Interrupt", status 1, and the files hold
// what was written, as on Linux. Wine's loader replaces itself with the
// program, so the process started is the one to signal.
TEST_F(WineSlow, InterruptEndsAWaitingRead) {
  struct Stop {
    const char* where;
    std::string keys;    // typed before the stop
    std::string prompt;  // the end of the console output when it comes
    bool logged;         // the log has been opened and written
  };
  const std::vector<Stop> stops = {
      {"at the first prompt", "", "sem espa\x87o)\n", false},
      {"at the design menu", "abc\n50\n0.25\n20\n0.5\n", "2)-Bass-Reflex\n\n", true},
      {"at the QTC", "abc\n50\n0.25\n20\n0.5\n1\n", "(0.71 para resposta plana)\n", true}};
  for (const Stop& stop : stops) {
    SCOPED_TRACE(stop.where);
    TempDir on_linux;
    TempDir on_windows;
    ASSERT_FALSE(on_linux.path.empty() || on_windows.path.empty());
    LiveProgram l;
    LiveProgram w;
    ASSERT_TRUE(l.start({.argv = {CALCAIXA_BINARY}, .dir = on_linux.path})) << l.failure;
    std::vector<std::string> argv = Command("calcaixa.exe");
    ASSERT_TRUE(w.start({.argv = argv, .dir = on_windows.path, .env = Environment()})) << w.failure;
    for (LiveProgram* p : {&l, &w}) {
      ASSERT_TRUE(p->send(stop.keys));
      ASSERT_TRUE(p->expect(stop.prompt)) << "console so far: " << Visible(p->out);
    }
    // Nothing more may come before the stop: the program waits.
    ASSERT_TRUE(w.out.ends_with(stop.prompt)) << Visible(w.out);
    EXPECT_EQ(ReadFile("/proc/" + std::to_string(w.pid()) + "/comm"), "calcaixa.exe\n")
        << "the process started is not the program";
    ASSERT_TRUE(l.signal(SIGINT));
    ASSERT_TRUE(w.signal(SIGINT));
    ASSERT_TRUE(l.wait());
    ASSERT_TRUE(w.wait()) << "the stop did not end the Windows program";
    EXPECT_TRUE(l.exited_with(1));
    EXPECT_TRUE(w.exited_with(1)) << "wait status " << w.status;
    ExpectSameBytes("stderr", "Interrupt\n", w.err);
    ExpectSameBytes("stderr (Linux)", "Interrupt\n", l.err);
    ExpectSameBytes("stdout", l.out, w.out);
    if (stop.logged) {
      EXPECT_NE(ReadFile(on_windows.path / "abc       .rtf").find("VAS"), std::string::npos)
          << "the log holds no driver data";
    }
    e2e::ExpectSameFiles(on_linux.path, on_windows.path);
  }
}

// Both programs take their arguments as the command line's characters, so
// that an accented one (an option they do not know, a log's name) reaches
// them as on Linux: the same message, the same status.
TEST_F(WineSlow, ArgumentsAreTheCommandLinesCharacters) {
  TempDir on_linux;
  TempDir on_windows;
  ASSERT_FALSE(on_linux.path.empty() || on_windows.path.empty());
  struct Case {
    const char* linux_program;
    const char* windows_program;
    std::vector<std::string> args;
  } const cases[] = {
      {CALCAIXA_BINARY, "calcaixa.exe", {"--vers\xC3\xA3o"}},
      {CALCAIXA_BINARY, "calcaixa.exe", {"--help", "-\xE2\x82\xAC"}},
      {CALCAIXA_CURVAS_BINARY, "calcaixa-curvas.exe", {"--op\xC3\xA7\xC3\xA3o"}},
      {CALCAIXA_CURVAS_BINARY, "calcaixa-curvas.exe", {"Falc\xC3\xA3o    .rtf"}},  // missing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Visible(c.args.back()));
    const Outcome l = RunLinux(c.linux_program, c.args, on_linux.path);
    const Outcome w = RunWindows(c.windows_program, c.args, on_windows.path);
    ASSERT_TRUE(l.exited && w.exited) << l.failure << w.failure;
    EXPECT_EQ(l.status, 2);
    EXPECT_EQ(w.status, l.status);
    EXPECT_NE(l.err.find(c.args.back()), std::string::npos) << Visible(l.err);
    ExpectSameBytes("stdout", l.out, w.out);
    // The reason for a missing file is each C library's own text.
    const std::string l_err = l.err.substr(0, l.err.rfind(':'));
    const std::string w_err = w.err.substr(0, w.err.rfind(':'));
    ExpectSameBytes("stderr", l_err, w_err);
  }
}

// Ctrl-C while the companion is blocked writing its CSV into a FIFO nobody
// drains, with the report's temporary file already made: the console
// handler removes the temporary file before the process ends, and the old
// report stays as it was.
TEST_F(WineSlow, CtrlCRemovesTheCompanionsTemporaryFiles) {
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  const std::string log = "abc       .rtf";
  fs::copy_file(e2e::CasesRoot() / "three_designs" / "expected" / "files" / log, dir.path / log);
  const std::string old_report = "<p>the report of an earlier run</p>\n";
  WriteFile(dir.path / "abc       .html", old_report);
  const fs::path fifo = dir.path / "fila";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ::fcntl(reader, F_SETPIPE_SZ, 4096);  // smallest: the CSV can never fit

  LiveProgram w;
  std::vector<std::string> argv = Command("calcaixa-curvas.exe");
  argv.insert(argv.end(), {"--csv", "fila", log});
  ASSERT_TRUE(w.start({.argv = argv, .dir = dir.path, .env = Environment()})) << w.failure;
  const auto temporary_present = [&] {
    const std::set<std::string> names = FileNames(dir.path);
    return std::any_of(names.begin(), names.end(),
                       [](const std::string& n) { return n.starts_with(".calcaixa-curvas-"); });
  };
  bool blocked = false;
  bool ended = false;
  WaitUntil(
      [&] {
        int queued = 0;
        blocked = temporary_present() && ::ioctl(reader, FIONREAD, &queued) == 0 && queued > 0;
        ended = w.ended();
        return blocked || ended;
      },
      std::chrono::seconds(20));
  ASSERT_TRUE(blocked) << (ended ? "the program ended before it blocked on the FIFO: " + w.err
                                 : std::string("no temporary file and no CSV in the FIFO in time"));
  ASSERT_TRUE(w.signal(SIGINT));  // Wine makes it the console's Ctrl-C
  EXPECT_TRUE(w.wait()) << "Ctrl-C did not end the companion";
  ::close(reader);
  EXPECT_FALSE(temporary_present()) << testing::PrintToString(FileNames(dir.path));
  EXPECT_EQ(ReadFile(dir.path / "abc       .html"), old_report);
  // The status of a program stopped by Ctrl-C, STATUS_CONTROL_C_EXIT
  // (0xC000013A), of which Wine keeps the low byte.
  EXPECT_TRUE(w.exited_with(0x3A)) << "wait status " << w.status;
}

// The unit tests built for Windows pass under Wine.
TEST_F(WineSlow, UnitTestsPass) {
  ASSERT_TRUE(fs::is_regular_file(dir_ / "calcaixa_unit_tests.exe"))
      << "the Windows build has no calcaixa_unit_tests.exe";
  TempDir work;
  ASSERT_FALSE(work.path.empty());
  const Outcome r = RunWindows("calcaixa_unit_tests.exe", {"--gtest_brief=1"}, work.path);
  ASSERT_TRUE(r.exited) << r.failure;
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // "[==========] N tests from M test suites ran." and "[  PASSED  ] N tests."
  const std::string mark = "[==========] ";
  const std::size_t at = r.out.rfind(mark);
  ASSERT_NE(at, std::string::npos) << r.out;
  const char* count = r.out.data() + at + mark.size();
  int ran = 0;
  const auto [end, ec] = std::from_chars(count, r.out.data() + r.out.size(), ran);
  ASSERT_TRUE(ec == std::errc() && std::string_view(end).starts_with(" test")) << r.out.substr(at);
  EXPECT_GT(ran, 0) << r.out.substr(at);
  EXPECT_NE(r.out.find("[  PASSED  ] " + std::to_string(ran) + " test"), std::string::npos)
      << r.out;
}

}  // namespace

// Started on a terminal, a Windows program under Wine gets a console: what
// it shows goes out through WriteConsoleW and what is typed comes in through
// ReadConsoleW, the paths of a real console window. Accents typed there are
// stored in code page 850, shown back as typed, and name the files; Ctrl-C
// typed at a prompt ends the run as an interrupt, with the log saved.
TEST_F(WineSlow, AConsoleShowsAndTakesAccentsAndCtrlCInterrupts) {
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  LiveProgram w;
  ASSERT_TRUE(w.start({.argv = Command("calcaixa.exe"),
                       .dir = dir.path,
                       .terminal = true,
                       .stderr_on_terminal = true,
                       .env = Environment()}))
      << w.failure;
  // The console's text is UTF-8 on the terminal: "até" and "espaço" of the
  // first prompt, from the program's code page 850.
  ASSERT_TRUE(w.expect("at\xC3\xA9 10 caracteres sem espa\xC3\xA7o)")) << Visible(w.out);
  // Wine's console takes the terminal's keys raw once the program reads it;
  // keys typed before would go through the terminal's own line editing.
  ASSERT_TRUE(WaitUntil([&] { return !w.terminal_cooked(); })) << "the console never read keys";
  ASSERT_TRUE(w.send("Falc\xC3\xA3o\r"));
  for (const char* answer : {"50\r", "0.25\r", "20\r", "0.5\r"}) {
    ASSERT_TRUE(w.expect("\n")) << Visible(w.out);
    ASSERT_TRUE(w.send(answer));
  }
  ASSERT_TRUE(w.expect("2)-Bass-Reflex")) << Visible(w.out);
  ASSERT_TRUE(w.send("1\r"));
  ASSERT_TRUE(w.expect("(0.71 para resposta plana)")) << Visible(w.out);
  ASSERT_TRUE(w.send("\x03"));  // Ctrl-C at the QTC prompt
  ASSERT_TRUE(w.wait()) << "Ctrl-C did not end the run: " << Visible(w.out);
  EXPECT_TRUE(w.exited_with(1)) << "wait status " << w.status;
  EXPECT_NE(w.out.find("Interrupt"), std::string::npos) << Visible(w.out);
  // The log is named with the characters typed (the Linux disk holds the
  // name in UTF-8) and holds the code in code page 850.
  const fs::path log = dir.path / "Falc\xC3\xA3o    .rtf";
  ASSERT_TRUE(fs::exists(log)) << "files: " << testing::PrintToString(FileNames(dir.path));
  const std::string logged = ReadFile(log);
  EXPECT_NE(logged.find("Falc\xC6o    "), std::string::npos) << Visible(logged);
  EXPECT_NE(logged.find("VAS"), std::string::npos) << "the log holds no driver data";
}
