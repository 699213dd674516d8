// The named files on disk, each test in a fresh directory: content kept
// until written, cut when rewound or closed after writing, same-name opens
// that change nothing, names with blanks, refused names, files that can only
// be read or only be written, and records read back from a rewound file.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dialogue/run_files.h"
#include "textio/answer_reader.h"
#include "textio/record_writer.h"
#include "textio/text_file.h"
#include "test_process.h"

namespace {

namespace fs = std::filesystem;

// The user the permission tests run as when the tests run as root, who
// could open any file for writing.
constexpr uid_t kNobody = 65534;

void make_file(const std::string& name, const std::string& bytes, mode_t mode = 0644) {
  int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0) << name;
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ASSERT_EQ(::fchmod(fd, mode), 0);
  // Owned by the user of the permission tests, who may then change its mode.
  if (::geteuid() == 0) {
    ASSERT_EQ(::fchown(fd, kNobody, kNobody), 0);
  }
  ::close(fd);
}

// The file's bytes, even when its mode denies reading to its owner.
std::string contents(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) return "<missing>";
  bool unreadable = (st.st_mode & S_IRUSR) == 0;
  if (unreadable) ::chmod(name.c_str(), st.st_mode | S_IRUSR);
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  std::string bytes;
  char buf[4096];
  for (ssize_t n; fd >= 0 && (n = ::read(fd, buf, sizeof buf)) > 0;) bytes.append(buf, static_cast<std::size_t>(n));
  if (fd >= 0) ::close(fd);
  if (unreadable) ::chmod(name.c_str(), st.st_mode & 07777);
  return fd >= 0 ? bytes : "<unreadable>";
}

std::size_t entries(const std::string& dir) {
  std::size_t n = 0;
  for (auto it = fs::directory_iterator(dir); it != fs::directory_iterator(); ++it) ++n;
  return n;
}

void write_reals(TextFile& f, const std::vector<float>& values) {
  RecordWriter w;
  begin_record(w, f);
  for (float v : values) put_real(w, v);
  end_record(w);
}

// One answer step of `n` texts of `length` read from the file; empty when
// the file cannot be read or an answer fails.
std::vector<std::string> read_texts(TextFile& f, std::size_t n, std::size_t length) {
  InStream* in = file_begin_reading(f);
  if (in == nullptr) return {};
  AnswerReader a;
  begin_answer(a, *in, false);
  std::vector<std::string> texts(n);
  for (std::string& t : texts) {
    if (read_text(a, t, length) != AnswerOutcome::ok) return {};
  }
  if (end_answer(a) != AnswerOutcome::ok) return {};
  return texts;
}

// One answer step of one real; the outcome of its read.
AnswerOutcome read_one_real(TextFile& f, float& v) {
  InStream* in = file_begin_reading(f);
  if (in == nullptr) return AnswerOutcome::malformed;
  AnswerReader a;
  begin_answer(a, *in, false);
  AnswerOutcome r = read_real(a, v);
  if (r == AnswerOutcome::ok) end_answer(a);
  return r;
}

class TextFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = fs::current_path();
    ASSERT_FALSE(dir_.path.empty());
    // Open to every user, for the permission tests.
    ASSERT_EQ(::chmod(dir_.path.c_str(), 0777), 0);
    fs::current_path(dir_.path);
  }

  void TearDown() override {
    regain_privileges();
    close_file(f);
    close_file(g);
    close_all_files();
    fs::current_path(old_dir_);
  }

  // Runs on as an ordinary user, so that file modes count. Without root
  // there is nothing to drop.
  bool drop_privileges() {
    if (::geteuid() != 0) return true;
    dropped_ = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
    if (!dropped_) ::setegid(0);
    return dropped_;
  }

  void regain_privileges() {
    if (!dropped_) return;
    EXPECT_EQ(::seteuid(0), 0);
    EXPECT_EQ(::setegid(0), 0);
    dropped_ = false;
  }

  TempDir dir_;  // removed after TearDown, as root again
  fs::path old_dir_;
  bool dropped_ = false;
  TextFile f;
  TextFile g;
};

struct PolicyCase {
  const char* what;
  std::optional<std::string> before;  // the file before the open, if any
  std::vector<std::string> records;   // texts written, one record each
  FileAccess access;
  LastOp last;
  std::string after;  // the file after the close
};

TEST_F(TextFiles, ContentStaysUntilWrittenAndIsCutAtClose) {
  const PolicyCase cases[] = {
      {"older longer file", "OLD LINE ONE\r\nOLD LINE TWO\r\n", {"NEW"}, FileAccess::read_write, LastOp::none,
       " NEW\r\n"},
      {"older shorter file", "S\r\n", {"LONGER RECORD"}, FileAccess::read_write, LastOp::none,
       " LONGER RECORD\r\n"},
      {"opened only", "OLD\r\nKEPT\r\n", {}, FileAccess::read_write, LastOp::none, "OLD\r\nKEPT\r\n"},
      {"opened only, no line end", "no line end", {}, FileAccess::read_write, LastOp::none, "no line end"},
      {"empty file opened only", "", {}, FileAccess::read_write, LastOp::none, ""},
      {"new file opened only", std::nullopt, {}, FileAccess::write_only, LastOp::written, ""},
      {"new file written", std::nullopt, {"A", "B"}, FileAccess::write_only, LastOp::written, " A\r\n B\r\n"},
  };
  for (const PolicyCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "policy.rtf";
    if (c.before) make_file(name, *c.before);
    ASSERT_TRUE(open_named(f, name));
    EXPECT_EQ(f.access, c.access);
    EXPECT_EQ(f.last_op, c.last);
    EXPECT_EQ(contents(name), c.before.value_or(""));
    for (const std::string& r : c.records) text_record(f, r);
    close_file(f);
    EXPECT_FALSE(is_connected(f));
    EXPECT_EQ(contents(name), c.after);
    ::unlink(name.c_str());
  }
}

TEST_F(TextFiles, SameNameTextKeepsThePositionAndAnyOtherStartsAgain) {
  struct Case {
    std::string first, second;  // name texts of the two opens
    std::string after;
  };
  const std::string kept = " FIRST RECORD\r\n 2\r\n";
  const std::string restarted = " 2\r\n";
  const Case cases[] = {
      {"same.txt", "same.txt", kept},
      {"same.txt   ", "same.txt   ", kept},
      {"same.txt", "same.txt  ", restarted},  // another name text for the same file
      {"same.txt  ", "same.txt", restarted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("name texts \"" + c.first + "\", \"" + c.second + "\"");
    make_file("same.txt", "OLD CONTENT, LONGER THAN BOTH RECORDS\r\n");
    ASSERT_TRUE(open_named(f, c.first));
    text_record(f, "FIRST RECORD");
    ASSERT_TRUE(open_named(f, c.second));
    text_record(f, "2");
    close_file(f);
    EXPECT_EQ(contents("same.txt"), c.after);
  }
}

TEST_F(TextFiles, AnotherNameClosesAndCutsTheFirstFile) {
  make_file("a.txt", "OLD CONTENT OF A\r\nMORE\r\n");
  ASSERT_TRUE(open_named(f, "a.txt"));
  text_record(f, "A");
  ASSERT_TRUE(open_named(f, "b.txt"));
  EXPECT_EQ(contents("a.txt"), " A\r\n");
  EXPECT_EQ(f.name, "b.txt");
  EXPECT_EQ(contents("b.txt"), "");
  text_record(f, "B");
  close_file(f);
  EXPECT_EQ(contents("a.txt"), " A\r\n");
  EXPECT_EQ(contents("b.txt"), " B\r\n");
}

TEST_F(TextFiles, TwoRewindsAfterWritingCutOnce) {
  make_file("s.txt", std::string(200, 'j') + "\r\n");
  ASSERT_TRUE(open_named(f, "s.txt"));
  text_record(f, "LONG RECORD");
  ASSERT_TRUE(rewind(f));
  EXPECT_EQ(f.last_op, LastOp::rewound_after_writing);
  EXPECT_EQ(contents("s.txt"), " LONG RECORD\r\n");
  ASSERT_TRUE(rewind(f));
  EXPECT_EQ(contents("s.txt"), " LONG RECORD\r\n");
  text_record(f, "S");
  ASSERT_TRUE(file_flush(f));
  EXPECT_EQ(contents("s.txt"), " S\r\nG RECORD\r\n");  // written from the start, not yet cut
  ASSERT_TRUE(rewind(f));
  EXPECT_EQ(contents("s.txt"), " S\r\n");
}

// The scratch file's cycle for each row: write a record, rewind, read it
// back, rewind again; every open after the first has the same name.
TEST_F(TextFiles, ScratchFileRoundTrip) {
  const std::optional<std::string> befores[] = {
      std::nullopt,
      "",
      "unrelated content, longer than any record the scratch file gets\r\nand a second line\r\n",
  };
  const std::string first =
      "  36.1500015  28.2999992  0.709999979 -0.123000003  45.5999985 -1.25\r\n"
      "  31.7000008  27.0400009  0.0037\r\n";
  const std::vector<std::string> first_back = {"36.1", "28.2", "0.70", "-0.1", "45.5",
                                               "-1.2", "31.7", "27.0", "0.00"};
  for (const auto& before : befores) {
    SCOPED_TRACE(before ? "\"" + *before + "\" before" : "no file before");
    if (before) make_file("temp.tmp", *before);
    ASSERT_TRUE(open_named(f, "temp.tmp"));
    write_reals(f, {36.15f, 28.3f, 0.71f, -0.123f, 45.6f, -1.25f, 31.7f, 27.04f, 0.0037f});
    ASSERT_TRUE(rewind(f));
    EXPECT_EQ(contents("temp.tmp"), first);
    EXPECT_EQ(read_texts(f, 9, 4), first_back);
    EXPECT_EQ(f.last_op, LastOp::none);
    ASSERT_TRUE(rewind(f));
    EXPECT_EQ(contents("temp.tmp"), first);

    ASSERT_TRUE(open_named(f, "temp.tmp"));
    write_reals(f, {50.0f, -1.25f});
    ASSERT_TRUE(rewind(f));
    EXPECT_EQ(contents("temp.tmp"), "  50. -1.25\r\n");
    EXPECT_EQ(read_texts(f, 2, 4), (std::vector<std::string>{"50. ", "-1.2"}));
    ASSERT_TRUE(rewind(f));
    close_file(f);
    EXPECT_EQ(contents("temp.tmp"), "  50. -1.25\r\n");
    ::unlink("temp.tmp");
  }
}

TEST_F(TextFiles, WritingAfterAnAnswerGoesRightAfterItsLine) {
  make_file("r.txt", " 1\r\n 2\r\n 3\r\n");
  ASSERT_TRUE(open_named(f, "r.txt"));
  float v = 0;
  ASSERT_EQ(read_one_real(f, v), AnswerOutcome::ok);
  EXPECT_EQ(v, 1.0f);
  text_record(f, "X");
  ASSERT_TRUE(file_flush(f));
  EXPECT_EQ(contents("r.txt"), " 1\r\n X\r\n 3\r\n");
  close_file(f);
  EXPECT_EQ(contents("r.txt"), " 1\r\n X\r\n");
}

TEST_F(TextFiles, RewindClearsTheEndOfTheFile) {
  make_file("e.txt", " 5\r\n");
  ASSERT_TRUE(open_named(f, "e.txt"));
  float v = 0;
  ASSERT_EQ(read_one_real(f, v), AnswerOutcome::ok);
  EXPECT_EQ(read_one_real(f, v), AnswerOutcome::end_of_input);
  EXPECT_EQ(read_one_real(f, v), AnswerOutcome::end_of_input);
  ASSERT_TRUE(rewind(f));
  v = 0;
  EXPECT_EQ(read_one_real(f, v), AnswerOutcome::ok);
  EXPECT_EQ(v, 5.0f);
}

TEST_F(TextFiles, OnlyTrailingBlanksLeaveTheName) {
  const std::pair<std::string, std::string> cases[] = {
      {"abc       .rtf", "abc       .rtf"},
      {"tab_abc       .rtf", "tab_abc       .rtf"},
      {"temp.tmp   ", "temp.tmp"},
      {"  lead.txt", "  lead.txt"},
      {"x\xA0y.txt ", "x\xA0y.txt"},
  };
  for (const auto& [text, name] : cases) {
    SCOPED_TRACE("name text \"" + text + "\"");
    ASSERT_TRUE(open_named(f, text));
    EXPECT_EQ(f.name, name);
    EXPECT_EQ(f.opened_as, text);
    EXPECT_TRUE(NameTaken(name));
    EXPECT_EQ(entries("."), 1u);
    close_file(f);
    ::unlink(name.c_str());
  }
}

TEST_F(TextFiles, NamesOutsideTheCurrentDirectoryOrEmptyAreRefused) {
  ASSERT_TRUE(fs::create_directory("sub"));
  const std::string escape = dir_.path.filename().string() + "-escape.txt";
  const std::string names[] = {"", "          ", "sub/x.txt", "sub/ ", "../" + escape, (dir_.path / "abs.txt").string(), "/"};
  for (const std::string& name : names) {
    SCOPED_TRACE("name text \"" + name + "\"");
    EXPECT_FALSE(open_named(f, name));
    EXPECT_FALSE(is_connected(f));
    EXPECT_NE(f.error, 0);
  }
  EXPECT_EQ(entries("sub"), 0u);
  EXPECT_EQ(entries("."), 1u);
  EXPECT_FALSE(NameTaken("../" + escape));
  ::unlink(("../" + escape).c_str());  // leave nothing behind should it fail
}

TEST_F(TextFiles, ADirectoryOfThatNameFails) {
  ASSERT_TRUE(fs::create_directory("d"));
  for (const char* text : {"d", "d   "}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(open_named(f, text));
    EXPECT_FALSE(is_connected(f));
    EXPECT_EQ(f.error, EISDIR);
  }
  EXPECT_TRUE(fs::is_directory("d"));
}

TEST_F(TextFiles, CloseAllFilesCutsWhatWasWrittenAndClosesEveryFile) {
  make_file("abc       .rtf", "OLD LOG OF A LONGER RUN\r\nMORE\r\n");
  make_file("tab_abc       .rtf", "OLD TABLE\r\n");
  ASSERT_TRUE(open_named(run_files.log, "abc       .rtf"));
  ASSERT_TRUE(open_named(run_files.table, "tab_abc       .rtf"));
  ASSERT_TRUE(open_named(run_files.scratch, "temp.tmp"));
  text_record(run_files.log, "LOG");
  write_reals(run_files.scratch, {50.0f});
  ASSERT_TRUE(rewind(run_files.scratch));
  close_all_files();
  for (TextFile* file : {&run_files.log, &run_files.table, &run_files.scratch}) EXPECT_FALSE(is_connected(*file));
  close_all_files();
  EXPECT_EQ(contents("abc       .rtf"), " LOG\r\n");
  EXPECT_EQ(contents("tab_abc       .rtf"), "OLD TABLE\r\n");
  EXPECT_EQ(contents("temp.tmp"), "  50.\r\n");
}

// What happens before the program waits for the keyboard: while the files
// stay open, each one written holds exactly its records so far, and one
// opened but not written keeps its content. A file that is no regular file
// takes the records but is never cut.
TEST_F(TextFiles, SavingWritesOutAndCutsOnlyTheFilesWritten) {
  make_file("abc       .rtf", "OLD LOG OF A LONGER RUN\r\nMORE\r\n");
  make_file("tab_abc       .rtf", "OLD TABLE\r\n");
  ASSERT_EQ(::symlink("/dev/null", "temp.tmp"), 0);
  ASSERT_TRUE(open_named(run_files.log, "abc       .rtf"));
  ASSERT_TRUE(open_named(run_files.table, "tab_abc       .rtf"));
  ASSERT_TRUE(open_named(run_files.scratch, "temp.tmp"));
  text_record(run_files.log, "LOG");
  text_record(run_files.scratch, "LOST");
  save_written_files();
  EXPECT_EQ(contents("abc       .rtf"), " LOG\r\n");
  EXPECT_EQ(contents("tab_abc       .rtf"), "OLD TABLE\r\n");
  text_record(run_files.log, "NEXT");
  save_written_files();
  EXPECT_EQ(contents("abc       .rtf"), " LOG\r\n NEXT\r\n");
  // The next record goes on after the saved ones.
  text_record(run_files.log, "LAST");
  close_all_files();
  EXPECT_EQ(contents("abc       .rtf"), " LOG\r\n NEXT\r\n LAST\r\n");
  EXPECT_EQ(contents("tab_abc       .rtf"), "OLD TABLE\r\n");
}

// A write that fails half-way (here at a file size limit of 100 bytes): at
// the close the file keeps what reached it and nothing of its older, longer
// content.
TEST_F(TextFiles, AfterAFailedWriteTheFileKeepsOnlyWhatReachedIt) {
  make_file("abc       .rtf", std::string(300, 'o'));
  ASSERT_TRUE(open_named(f, "abc       .rtf"));
  text_record(f, std::string(150, 'n'));  // 153 bytes, still buffered
  rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = {100, old.rlim_max};
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool flushed = file_flush(f);
  int error = f.error;
  close_file(f);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(flushed);
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(contents("abc       .rtf"), " " + std::string(99, 'n'));
}

// The permission tests run as an ordinary user: as root every file opens
// for reading and writing.

TEST_F(TextFiles, ReadOnlyFileIsReopenedForWritingAtItsPosition_AsOrdinaryUser) {
  const std::pair<bool, std::string> cases[] = {
      {false, " X\r\n"},           // written at once
      {true, " 1\r\n X\r\n"},      // written after one answer was read
  };
  for (const auto& [read_first, after] : cases) {
    SCOPED_TRACE(read_first ? "after an answer" : "at once");
    make_file("ro.txt", " 1\r\n 2\r\n 3\r\n", 0444);
    if (!drop_privileges()) GTEST_SKIP() << "cannot run as an ordinary user";
    ASSERT_TRUE(open_named(f, "ro.txt"));
    EXPECT_EQ(f.access, FileAccess::read_only);
    EXPECT_EQ(f.last_op, LastOp::none);
    float v = 0;
    if (read_first) {
      ASSERT_EQ(read_one_real(f, v), AnswerOutcome::ok);
      EXPECT_EQ(v, 1.0f);
    }
    ASSERT_EQ(::chmod("ro.txt", 0644), 0);
    EXPECT_TRUE(file_put(f, " X\r\n")) << file_error_text(f);
    EXPECT_EQ(f.access, FileAccess::read_write);
    close_file(f);
    regain_privileges();
    EXPECT_EQ(contents("ro.txt"), after);
  }
}

TEST_F(TextFiles, ReadOnlyFileThatStaysReadOnlyRefusesTheWrite_AsOrdinaryUser) {
  make_file("ro.txt", "KEEP\r\n", 0444);
  if (!drop_privileges()) GTEST_SKIP() << "cannot run as an ordinary user";
  ASSERT_TRUE(open_named(f, "ro.txt"));
  EXPECT_FALSE(file_put(f, " X\r\n"));
  EXPECT_EQ(f.error, EACCES);
  close_file(f);
  regain_privileges();
  EXPECT_EQ(contents("ro.txt"), "KEEP\r\n");
}

TEST_F(TextFiles, WriteOnlyFileKeepsItsContentUntilWritten_AsOrdinaryUser) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "OLD CONTENT\r\nMORE\r\n"},
      {{"X"}, " X\r\n"},
  };
  for (const auto& [records, after] : cases) {
    SCOPED_TRACE(records.size());
    make_file("wo.txt", "OLD CONTENT\r\nMORE\r\n", 0222);
    if (!drop_privileges()) GTEST_SKIP() << "cannot run as an ordinary user";
    ASSERT_TRUE(open_named(f, "wo.txt"));
    EXPECT_EQ(f.access, FileAccess::write_only);
    EXPECT_EQ(f.last_op, LastOp::none);
    for (const std::string& r : records) text_record(f, r);
    close_file(f);
    regain_privileges();
    EXPECT_EQ(contents("wo.txt"), after);
  }
}

// A file that can only be written is reopened for reading and writing, or
// for reading only, before an answer is read from it.
TEST_F(TextFiles, WriteOnlyFileIsReopenedForReading_AsOrdinaryUser) {
  struct Case {
    mode_t mode;  // the file's mode once the record is written
    bool readable;
    FileAccess access;
  };
  const Case cases[] = {
      {0222, false, FileAccess::write_only},
      {0644, true, FileAccess::read_write},
      {0444, true, FileAccess::read_only},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    make_file("wo.txt", "OLD CONTENT\r\n", 0222);
    if (!drop_privileges()) GTEST_SKIP() << "cannot run as an ordinary user";
    ASSERT_TRUE(open_named(f, "wo.txt"));
    write_reals(f, {7.0f});
    ASSERT_TRUE(rewind(f));
    ASSERT_EQ(::chmod("wo.txt", c.mode), 0);
    float v = 0;
    EXPECT_EQ(read_one_real(f, v), c.readable ? AnswerOutcome::ok : AnswerOutcome::malformed);
    EXPECT_EQ(v, c.readable ? 7.0f : 0.0f);
    EXPECT_EQ(f.access, c.access);
    close_file(f);
    regain_privileges();
    EXPECT_EQ(contents("wo.txt"), "  7.\r\n");
  }
}

TEST_F(TextFiles, FileWithoutAnyAccessFails_AsOrdinaryUser) {
  make_file("none.txt", "KEEP\r\n", 0000);
  if (!drop_privileges()) GTEST_SKIP() << "cannot run as an ordinary user";
  EXPECT_FALSE(open_named(f, "none.txt"));
  EXPECT_FALSE(is_connected(f));
  EXPECT_EQ(f.error, EACCES);
  regain_privileges();
  EXPECT_EQ(contents("none.txt"), "KEEP\r\n");
}

TEST_F(TextFiles, NewFileInADirectoryThatRefusesItFails_AsOrdinaryUser) {
  ASSERT_EQ(::chmod(dir_.path.c_str(), 0555), 0);
  if (!drop_privileges()) GTEST_SKIP() << "cannot run as an ordinary user";
  EXPECT_FALSE(open_named(f, "new.txt"));
  EXPECT_EQ(f.error, EACCES);
  regain_privileges();
  ASSERT_EQ(::chmod(dir_.path.c_str(), 0777), 0);
  EXPECT_FALSE(NameTaken("new.txt"));
}

}  // namespace
