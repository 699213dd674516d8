// How calcaixa-curvas writes its files: device nodes, FIFOs and symbolic
// links are written through, never replaced; two names for one file are
// caught; the report and the CSV are replaced together or not at all; a
// stop signal leaves no temporary file; names on the console are UTF-8.
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "test_process.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kTimeout = 30s;  // generous: the suite also runs under the sanitizers
const std::string kOld = "relatório antigo\n";

void ExpectNoTemporary(const fs::path& dir) {
  for (const std::string& name : FileNames(dir)) {
    EXPECT_FALSE(name.starts_with(".calcaixa-curvas")) << "left behind: " << name;
  }
}

// A character device node like the system's (1,3 is null, 1,7 is full).
bool MakeDevice(const fs::path& path, unsigned minor) {
  return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0;
}

// Whether the file holds `expected` (without printing a whole report when
// it does not).
testing::AssertionResult Holds(const fs::path& path, const std::string& expected) {
  const std::string bytes = ReadFile(path);
  if (bytes == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure() << path << " holds " << bytes.size() << " bytes beginning \""
                                     << bytes.substr(0, 40) << "\", not the " << expected.size()
                                     << " expected beginning \"" << expected.substr(0, 40) << "\"";
}

// Where a symbolic link points; empty when `path` is none.
fs::path LinkTarget(const fs::path& path) {
  std::error_code ec;
  return fs::read_symlink(path, ec);
}

bool IsDevice(const fs::path& path, unsigned minor) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == makedev(1, minor);
}

// The five-design session's log "WOOF8     .rtf" (its CSV is over 100 KB),
// and the report a plain run makes of it, to compare with.
class CurvasFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    const Outcome r = RunProgram(
        {.argv = {CALCAIXA_BINARY},
         .dir = dir.path,
         .input_bytes = ReadFile(fs::path(CALCAIXA_TESTDATA) / "curvas" / "five_designs.keys"),
         .timeout = kTimeout});
    ASSERT_EQ(r.status, 0) << r.failure << r.err;
    ASSERT_TRUE(fs::exists(dir.path / log));
    TempDir plain;
    fs::copy_file(dir.path / log, plain.path / log);
    ASSERT_EQ(Curvas({"--csv", "c.csv", log}, plain.path).status, 0);
    report = ReadFile(plain.path / "WOOF8     .html");
    csv = ReadFile(plain.path / "c.csv");
    ASSERT_FALSE(report.empty());
    ASSERT_GT(csv.size(), 100000u);
  }

  Outcome Curvas(const std::vector<std::string>& args, const fs::path& where = {}) {
    std::vector<std::string> argv = {CALCAIXA_CURVAS_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    Outcome r = RunProgram({.argv = argv, .dir = where.empty() ? dir.path : where,
                            .timeout = kTimeout});
    if (!r.failure.empty()) ADD_FAILURE() << r.failure;
    return r;
  }

  std::string Cannot(const std::string& name, const std::string& why) {
    return "calcaixa-curvas: " + name + ": não foi possível gravar: " + why + "\n";
  }

  TempDir dir;
  const std::string log = "WOOF8     .rtf";
  const std::string html = "WOOF8     .html";
  const std::string tab = "tab_WOOF8     .rtf";  // calcaixa's table, left empty
  std::string report, csv;
};

// A device node given to -o or --csv is written to and stays the node it
// was; a failing write to it replaces nothing else either.
TEST_F(CurvasFiles, DeviceNodesAreWrittenThroughNeverReplaced) {
  if (!MakeDevice(dir.path / "probe", 3)) {
    GTEST_SKIP() << "mknod refused (" << std::strerror(errno) << "): no device nodes here";
  }
  fs::remove(dir.path / "probe");
  struct Case {
    std::vector<std::string> args;
    unsigned minor;  // of the node named "node"
    int status;
    std::string err;
    bool report_written;
  };
  const std::vector<Case> cases = {
      {{"-o", "node", log}, 3, 0, "", false},
      {{"-o", "node", log}, 7, 2, Cannot("node", "No space left on device"), false},
      {{"--csv", "node", log}, 3, 0, "", true},
      {{"--csv", "node", log}, 7, 2, Cannot("node", "No space left on device"), false},
      {{"-o", "link", log}, 3, 0, "", false},  // "link" points to the node
      {{"--csv", "link", log}, 7, 2, Cannot("link", "No space left on device"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + " -> device 1," + std::to_string(c.minor));
    ASSERT_TRUE(MakeDevice(dir.path / "node", c.minor));
    fs::create_symlink("node", dir.path / "link");
    WriteFile(dir.path / html, kOld);
    const Outcome r = Curvas(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_TRUE(IsDevice(dir.path / "node", c.minor));
    EXPECT_TRUE(fs::is_symlink(dir.path / "link"));
    EXPECT_TRUE(Holds(dir.path / html, c.report_written ? report : kOld));
    ExpectNoTemporary(dir.path);
    EXPECT_EQ(FileNames(dir.path), (std::set<std::string>{html, log, "link", "node", tab}));
    fs::remove(dir.path / "node");
    fs::remove(dir.path / "link");
  }
}

// A symbolic link stays a link: the file it points to is replaced. A link
// to nothing, or to a directory, is refused and nothing is written.
TEST_F(CurvasFiles, SymbolicLinksAreFollowedAndBrokenOnesRefused) {
  fs::create_directory(dir.path / "alvo");
  WriteFile(dir.path / "alvo" / "r.html", kOld);
  WriteFile(dir.path / "alvo" / "c.csv", "antigo\n");
  fs::create_symlink("alvo/r.html", dir.path / "r.html");
  fs::create_symlink(dir.path / "alvo" / "c.csv", dir.path / "c.csv");  // absolute
  const Outcome r = Curvas({"-o", "r.html", "--csv", "c.csv", log});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(LinkTarget(dir.path / "r.html"), "alvo/r.html");
  EXPECT_EQ(LinkTarget(dir.path / "c.csv"), dir.path / "alvo" / "c.csv");
  EXPECT_TRUE(Holds(dir.path / "alvo" / "r.html", report));
  EXPECT_TRUE(Holds(dir.path / "alvo" / "c.csv", csv));
  ExpectNoTemporary(dir.path);
  ExpectNoTemporary(dir.path / "alvo");

  fs::create_symlink("nada/r.html", dir.path / "quebrado");
  fs::create_symlink("alvo", dir.path / "pasta");
  const std::set<std::string> before = FileNames(dir.path);
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"-o", "quebrado", log},
       Cannot("quebrado", "link simbólico para um arquivo que não existe")},
      {{"--csv", "quebrado", log},
       Cannot("quebrado", "link simbólico para um arquivo que não existe")},
      {{"-o", "pasta", log}, Cannot("pasta", "Is a directory")},
  };
  for (const Case& c : cases) {
    const Outcome bad = Curvas(c.args);
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, c.err);
    EXPECT_EQ(FileNames(dir.path), before);
    EXPECT_EQ(LinkTarget(dir.path / "quebrado"), "nada/r.html");
    EXPECT_FALSE(fs::exists(dir.path / "nada"));
  }
}

// The case that runs the companion most often, among the slow ones.
class CurvasFilesSlow : public CurvasFiles {};

// Two names for one file are one file, whether it exists yet or not.
TEST_F(CurvasFilesSlow, TwoNamesOfOneFileAreRefused) {
  const fs::path t = dir.path / "t";
  const std::string same_names = "não foi possível gravar: o CSV e o relatório teriam o mesmo nome";
  const std::string the_log = "não foi possível gravar: é o próprio registro lido";
  struct Case {
    std::vector<std::string> args;
    std::string err;
    bool needs_report = false;  // a hard link needs the file
  };
  const std::vector<Case> cases = {
      {{"--csv", "t/./a.html", "t/a.rtf"}, "t/./a.html: " + same_names},
      {{"--csv", "t/../t/a.html", "t/a.rtf"}, "t/../t/a.html: " + same_names},
      {{"--csv", "t/ligado.html", "t/a.rtf"}, "t/ligado.html: " + same_names},
      {{"-o", "t/ligado.html", "--csv", "t/a.html", "t/a.rtf"}, "t/a.html: " + same_names},
      {{"--csv", "t/duro.html", "t/a.rtf"}, "t/duro.html: " + same_names, true},
      {{"-o", "./t/a.rtf", "t/a.rtf"}, "./t/a.rtf: " + the_log},
      {{"--csv", "t/registro", "t/a.rtf"}, "t/registro: " + the_log},
  };
  for (bool report_exists : {false, true}) {
    SCOPED_TRACE(report_exists ? "the report exists" : "no report yet");
    for (const Case& c : cases) {
      if (c.needs_report && !report_exists) continue;
      fs::remove_all(t);
      fs::create_directory(t);
      fs::copy_file(dir.path / log, t / "a.rtf");
      fs::create_symlink("a.html", t / "ligado.html");
      fs::create_symlink("a.rtf", t / "registro");
      if (report_exists) {
        WriteFile(t / "a.html", kOld);
        fs::create_hard_link(t / "a.html", t / "duro.html");
      }
      const std::set<std::string> before = FileNames(t);
      const Outcome r = Curvas(c.args);
      EXPECT_EQ(r.status, 2) << c.err;
      EXPECT_EQ(r.err, "calcaixa-curvas: " + c.err + "\n");
      EXPECT_EQ(r.out, "") << c.err;
      EXPECT_EQ(FileNames(t), before) << c.err;
      if (report_exists) {
        EXPECT_TRUE(Holds(t / "a.html", kOld)) << c.err;
      }
    }
  }
}

// The report is replaced only when the CSV is written too.
TEST_F(CurvasFiles, AFailedCsvLeavesTheOldReport) {
  fs::create_directory(dir.path / "pasta");
  ASSERT_EQ(::mkfifo((dir.path / "fila").c_str(), 0600), 0);
  struct Case {
    std::string csv;
    std::string why;
  };
  const std::vector<Case> cases = {
      {"nao/c.csv", "No such file or directory"},
      {"pasta", "Is a directory"},
      {"fila", "No such device or address"},  // a FIFO nobody reads: at once, no hang
  };
  for (const Case& c : cases) {
    WriteFile(dir.path / html, kOld);
    const Outcome r = Curvas({"--csv", c.csv, log});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, Cannot(c.csv, c.why));
    EXPECT_TRUE(Holds(dir.path / html, kOld)) << c.csv;
    ExpectNoTemporary(dir.path);
  }
  EXPECT_TRUE(fs::is_fifo(dir.path / "fila"));
  EXPECT_TRUE(fs::is_directory(dir.path / "pasta"));
}

// Stopped by a signal while the CSV goes into a FIFO nobody drains (the
// report's temporary file is written by then), the program dies by that
// signal and leaves neither a temporary file nor a changed report.
TEST_F(CurvasFiles, AStopSignalRemovesTheTemporaryFiles) {
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(std::string("signal ") + strsignal(sig));
    WriteFile(dir.path / html, kOld);
    const fs::path fifo = dir.path / "fila";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0) << std::strerror(errno);
    ::fcntl(reader, F_SETPIPE_SZ, 4096);  // smallest: the CSV can never fit

    // Whatever the test runner ignores or blocks, the program starts plain.
    LiveProgram p;
    ASSERT_TRUE(p.start({.argv = {CALCAIXA_CURVAS_BINARY, "--csv", "fila", log},
                         .dir = dir.path,
                         .input = "/dev/null"}))
        << p.failure;

    // Wait until the CSV has started to fill the FIFO with the report's
    // temporary file present.
    bool blocked = false, ended = false;
    WaitUntil(
        [&] {
          int queued = 0;
          const std::set<std::string> names = FileNames(dir.path);
          const bool temporary = std::any_of(names.begin(), names.end(), [](const std::string& n) {
            return n.starts_with(".calcaixa-curvas-");
          });
          blocked = temporary && ::ioctl(reader, FIONREAD, &queued) == 0 && queued > 0;
          ended = p.ended();
          return blocked || ended;
        },
        kTimeout);
    if (!ended) {
      p.signal(blocked ? sig : SIGKILL);
      p.wait(kTimeout);
    }
    ::close(reader);
    EXPECT_TRUE(blocked) << (ended ? "the program ended before it blocked on the FIFO"
                                   : "no temporary file and no CSV in the FIFO in time");
    if (blocked) {
      EXPECT_TRUE(p.killed_by(sig)) << "wait status " << p.status;
    }
    ExpectNoTemporary(dir.path);
    EXPECT_TRUE(Holds(dir.path / html, kOld));
    EXPECT_TRUE(fs::is_fifo(fifo));
    fs::remove(fifo);
  }
}

// Names go to the console in UTF-8 whatever their bytes: a name that is not
// UTF-8 is code page 850, as calcaixa writes it; control characters show
// as '?'. The files keep their own bytes.
TEST_F(CurvasFiles, NamesAreShownInUtf8) {
  const std::string cp850_log = "p\xC6o     .rtf";  // "pão" in code page 850
  fs::copy_file(dir.path / log, dir.path / cp850_log);
  const Outcome r = Curvas({cp850_log});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.ends_with("\nRelatório: p\xC3\xA3o     .html\n")) << r.out;
  // The page is the other name's, but for the name a live page carries
  // (the page's text is UTF-8: the name's characters in UTF-8).
  const auto page_data = [](const std::string& page) {
    const std::size_t start = page.find("<script type=\"application/json\" id=\"dados-vivos\">");
    return start == std::string::npos ? std::string() : page.substr(start, page.find("</script>", start) - start);
  };
  const std::string page = ReadFile(dir.path / "p\xC6o     .html");
  std::string expected = report;
  if (!page_data(report).empty()) {
    EXPECT_NE(page_data(page).find("\"log\":\"p\xC3\xA3o     .rtf\""), std::string::npos);
    expected.replace(expected.find(page_data(report)), page_data(report).size(), page_data(page));
  }
  EXPECT_TRUE(page == expected) << "the pages differ beyond the name they carry";

  struct Case {
    std::string name;   // a log that does not exist
    std::string shown;  // in the message
  };
  const std::vector<Case> cases = {
      {"p\xC6o.rtf", "p\xC3\xA3o.rtf"},
      {"a\xC3\xA7\xC3\xA3o.rtf", "a\xC3\xA7\xC3\xA3o.rtf"},  // UTF-8 "ação" as it is
      {"\xC3\xA3\xC6.rtf", "\xE2\x94\x9C\xC3\xBA\xC3\xA3.rtf"},  // not all UTF-8: all 850
      {"a\x1B[31mb\n.rtf", "a?[31mb?.rtf"},
      {"c1\xC2\x9B" "2J.rtf", "c1?2J.rtf"},  // a control character of UTF-8's own
      {"del\x7F.rtf", "del?.rtf"},
  };
  for (const Case& c : cases) {
    const Outcome missing = Curvas({c.name});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "calcaixa-curvas: " + c.shown + ": No such file or directory\n");
  }

  const Outcome unwritable = Curvas({"-o", "n\xC6o/r.html", log});
  EXPECT_EQ(unwritable.err, Cannot("n\xC3\xA3o/r.html", "No such file or directory"));
}

}  // namespace
