// The end of a run, in the test's own process: whatever ends the dialogue (a
// file fault, the end of the keyboard input, a malformed answer, a keyboard
// that cannot be read, or the user's last answer) travels up to
// run_session, which writes the message, cuts and closes the files,
// flushes the console and returns the exit status. What the console shows
// and what the files hold are the goldens of the end-to-end cases
// (tests/data/e2e), made by the program's own runs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "dialogue/run_dialogue.h"
#include "dialogue/run_files.h"
#include "memory_file.h"
#include "textio/console.h"
#include "textio/text_file.h"

namespace fs = std::filesystem;

namespace {

const std::string kLog = "abc       .rtf";
const std::string kTable = "tab_abc       .rtf";
const std::string kScratch = "temp.tmp";
// A directory entry that is a link, as disk() shows it.
const std::string kLinkToFull = "-> /dev/full";

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path e2e_case(const std::string& name) { return fs::path(CALCAIXA_TESTDATA) / "e2e" / name; }

// One file of an end-to-end case: "input", "expected/stdout", ...
std::string e2e_file(const std::string& name, const std::string& path) {
  return slurp(e2e_case(name) / path);
}

// A golden file the case leaves in its directory.
std::string golden(const std::string& name, const std::string& file) {
  return e2e_file(name, "expected/files/" + file);
}

// The text up to and including the line that holds `marker`.
std::string through_line_of(const std::string& text, const std::string& marker) {
  std::size_t at = text.find(marker);
  EXPECT_NE(at, std::string::npos) << marker;
  if (at == std::string::npos) return text;
  return text.substr(0, text.find('\n', at) + 1);
}

using Disk = std::map<std::string, std::string>;

// Every entry of `dir`: a file's bytes, or "-> target" for a link.
Disk disk(const fs::path& dir) {
  Disk entries;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    entries[name] = e.is_symlink() ? "-> " + fs::read_symlink(e.path()).string() : slurp(e.path());
  }
  return entries;
}

// The files an end-to-end case leaves behind.
Disk golden_files(const std::string& name) {
  const fs::path dir = e2e_case(name) / "expected" / "files";
  return fs::exists(dir) ? disk(dir) : Disk{};
}

Disk before_files(const std::string& name) {
  const fs::path dir = e2e_case(name) / "before";
  return fs::exists(dir) ? disk(dir) : Disk{};
}

// The exit status and the error stream an end-to-end case expects.
int golden_status(const std::string& name) {
  const fs::path file = e2e_case(name) / "expected" / "status";
  return fs::exists(file) ? std::atoi(slurp(file).c_str()) : 0;
}

std::string golden_message(const std::string& name) {
  const fs::path file = e2e_case(name) / "expected" / "stderr";
  return fs::exists(file) ? slurp(file) : "";
}

// Shows bytes with line ends and code page 850 letters visible.
std::string shown(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\n') {
      out += "\\n\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c >= 0x7F) {
      const char* digits = "0123456789ABCDEF";
      out += "\\x";
      out += digits[c >> 4];
      out += digits[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

struct Outcome {
  int status = -1;
  // The error stream and the console, caught in one file as a terminal
  // shows them: the order of the message and the console's last output
  // counts.
  std::string output;
  Disk files;
};

class RunEnds : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/calcaixa-run-end-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    base_ = pattern;
    old_dir_ = fs::current_path();
    saved_error_ = ::dup(STDERR_FILENO);
    ASSERT_GE(saved_error_, 0);
  }

  // Also after a failed assertion in the middle of a run.
  void TearDown() override {
    if (saved_error_ >= 0) {
      ::dup2(saved_error_, STDERR_FILENO);
      ::close(saved_error_);
    }
    close_all_files();
    for (int fd : {console.keyboard.fd, console.out.fd}) {
      if (fd > STDERR_FILENO) ::close(fd);
    }
    console = Console{};
    fs::current_path(old_dir_);
    std::error_code ignored;
    fs::remove_all(base_, ignored);
  }

  // Runs the session in a fresh directory `name` holding `before` (a file's
  // bytes, or "-> target" for a link), with `keyboard` as the whole
  // keyboard input; a keyboard_fd from 0 up is read instead. With
  // `unwritable_` the console and the error stream refuse every write.
  Outcome run(const std::string& name, const std::string& keyboard, const Disk& before,
              int keyboard_fd = -1) {
    Outcome o;
    const fs::path dir = base_ / name;
    fs::create_directory(dir);
    for (const auto& [file, content] : before) {
      if (content.rfind("-> ", 0) == 0) {
        fs::create_symlink(content.substr(3), dir / file);
      } else {
        std::ofstream(dir / file, std::ios::binary) << content;
      }
    }
    const int output = unwritable_ ? ::open("/dev/null", O_RDONLY | O_CLOEXEC) : memory_file();
    EXPECT_GE(output, 0);
    console = Console{};
    console_ready();
    // The test's own descriptors, code page 850 both ways, as in a pipe.
    console.keyboard.fd = keyboard_fd >= 0 ? keyboard_fd : memory_file(keyboard);
    console.out.fd = ::dup(output);
    console.utf8 = false;
    console.typed_utf8 = false;
    console.keyboard.utf8_bit = 0;
    EXPECT_GE(console.keyboard.fd, 0);

    fs::current_path(dir);
    ::dup2(output, STDERR_FILENO);
    o.status = run_session();
    ::dup2(saved_error_, STDERR_FILENO);
    fs::current_path(old_dir_);

    ::close(console.keyboard.fd);
    ::close(console.out.fd);
    console = Console{};
    o.output = all_bytes(output);
    ::close(output);
    o.files = disk(dir);
    return o;
  }

  fs::path base_;
  fs::path old_dir_;
  int saved_error_ = -1;
  bool unwritable_ = false;
};

void expect_outcome(const Outcome& o, int status, const std::string& output, const Disk& files) {
  EXPECT_EQ(o.status, status);
  EXPECT_EQ(shown(o.output), shown(output));
  ASSERT_EQ(o.files.size(), files.size());
  for (const auto& [name, content] : files) {
    SCOPED_TRACE(name);
    ASSERT_EQ(o.files.count(name), 1u);
    EXPECT_EQ(shown(o.files.at(name)), shown(content));
  }
}

// A full disk under one of the run's files. The session's answers are all
// there, so nothing is saved before the table offer is answered: the log's
// records wait in its buffer and the fault is the save before the table (a
// full log), the table's rows (a full scratch file) or the save at the
// end (a full table). The message names the file and comes before what the
// console still held; the console was flushed before the table began.
// Every other file is cut after its last record and closed, and a table
// file never written keeps its older content.
TEST_F(RunEnds, FullDiskUnderEachFile) {
  const std::string session = e2e_file("table_old_file_cut", "input");
  const std::string older_table = before_files("table_old_file_cut").at(kTable);
  const std::string older_log(5000, 'x');
  const std::string whole_table = golden("table_old_file_cut", kTable);
  const std::string whole_console = e2e_file("table_old_file_cut", "expected/stdout");
  ASSERT_GT(older_log.size(), golden("table_old_file_cut", kLog).size());
  ASSERT_GT(older_table.size(), whole_table.size());

  struct Case {
    const char* name;
    Disk before;
    std::string output;  // the error stream and the console
    Disk after;
  };
  const std::vector<Case> cases = {
      {"Log",
       {{kLog, kLinkToFull}, {kTable, older_table}},
       "calcaixa: cannot write file 'abc       .rtf': No space left on device\n" +
           e2e_file("eoi_table_offer", "expected/stdout"),
       {{kLog, kLinkToFull}, {kTable, older_table}}},
      {"Table",
       {{kLog, older_log}, {kTable, kLinkToFull}},
       whole_console + "calcaixa: cannot write file 'tab_abc       .rtf': No space left on device\n",
       {{kLog, golden("table_old_file_cut", kLog)},
        {kTable, kLinkToFull},
        {kScratch, golden("table_old_file_cut", kScratch)}}},
      {"Scratch",
       {{kLog, older_log}, {kTable, older_table}, {kScratch, kLinkToFull}},
       whole_console + "calcaixa: cannot cut file 'temp.tmp': No space left on device\n",
       // The table holds its heading and no row.
       {{kLog, golden("table_old_file_cut", kLog)},
        {kTable, through_line_of(whole_table, "||  F3  |")},
        {kScratch, kLinkToFull}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome o = run(c.name, session, c.before);
    expect_outcome(o, 2, c.output, c.after);
  }
}

// Ends raised by the keyboard, and the normal end, against the end-to-end
// goldens: status, message, console and files. A log from an older, longer
// run is in the directory each time the case leaves a log: the session's
// records never waited for the keyboard, so only the end of the run wrote
// them out and cut the log after the last one.
TEST_F(RunEnds, KeyboardEndsAndTheNormalEnd) {
  const std::string older_log = std::string(20000, 'x') + "\r\n";
  for (const char* name : {"eoi_code", "eoi_vas", "eoi_after_sealed", "eoi_after_vented",
                           "eoi_table_offer", "malformed_vas", "malformed_qtc",
                           "table_old_file_cut", "three_designs"}) {
    SCOPED_TRACE(name);
    const Disk after = golden_files(name);
    Disk before = before_files(name);
    if (after.count(kLog) != 0 && before.count(kLog) == 0) {
      ASSERT_GT(older_log.size(), after.at(kLog).size());
      before[kLog] = older_log;
    }
    Outcome o = run(name, e2e_file(name, "input"), before);
    // The console is flushed only at the end, after the message.
    expect_outcome(o, golden_status(name), golden_message(name) + e2e_file(name, "expected/stdout"),
                   after);
  }
}

// A keyboard that cannot be read ends the run at the first answer.
TEST_F(RunEnds, UnreadableKeyboard) {
  const int directory = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(directory, 0);
  Outcome o = run("unreadable", "", {}, directory);
  expect_outcome(o, 2,
                 "calcaixa: cannot read the keyboard: Is a directory\n" +
                     e2e_file("eoi_code", "expected/stdout"),
                 {});
}

// A console and an error stream that take nothing (the terminal has gone):
// the message and the console's last output are lost, and the files are
// still cut after their last records and closed.
TEST_F(RunEnds, NothingCanBeWrittenOnTheConsole) {
  unwritable_ = true;
  for (const char* name : {"eoi_after_vented", "three_designs"}) {
    SCOPED_TRACE(name);
    Outcome o = run(name, e2e_file(name, "input"), {{kLog, std::string(20000, 'x')}});
    expect_outcome(o, golden_status(name), "", golden_files(name));
  }
}

}  // namespace
