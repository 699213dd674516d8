// Installing the programs: the tree `cmake --install` makes, the Debian
// package `cpack -G DEB` makes (unpacked and run from a temporary
// directory), and the two manual pages as man, groff and mandoc read them.
// Every run happens in a temporary directory; nothing depends on the
// directory the tests are started from.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

const std::string kVersion = CALCAIXA_VERSION;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fresh empty directory, removed when the test ends.
struct TempDir {
  fs::path path;
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "calcaixa_inst_XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
};

struct Outcome {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string out;
  std::string err;
};

// The full path of a program found on PATH, or empty.
std::string FindTool(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
    if (!candidate.parent_path().empty() && access(candidate.c_str(), X_OK) == 0) {
      return candidate.string();
    }
    start = end + 1;
  }
  return {};
}

// An environment value that removes the variable instead.
const std::string kUnset = std::string(1, '\0');

// Runs `argv` (argv[0] a path) in `dir` with standard input from `input`
// (/dev/null when empty) and `env` set in (or, with kUnset, taken out of)
// the environment. The output and
// error streams go to files under `side`, read back into the outcome.
Outcome RunIn(const fs::path& dir, std::vector<std::string> argv_text, const fs::path& side,
              const fs::path& input = {}, const std::map<std::string, std::string>& env = {}) {
  Outcome result;
  const std::string out_path = (side / "run.out").string();
  const std::string err_path = (side / "run.err").string();
  const std::string in_path = input.empty() ? "/dev/null" : input.string();
  const std::string dir_text = dir.string();
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_text;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (env.count(name) == 0) env_text.push_back(entry);
  }
  for (const auto& [name, value] : env) {
    if (value != kUnset) env_text.push_back(name + "=" + value);
  }
  std::vector<char*> envp;
  for (std::string& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) return result;
  if (pid == 0) {
    int in = open(in_path.c_str(), O_RDONLY);
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || chdir(dir_text.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  int wait_status = 0;
  while (waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
  result.out = ReadAll(out_path);
  result.err = ReadAll(err_path);
  return result;
}

// Regular files under `root`, as sorted relative paths; anything else that is
// not a directory is listed with a mark so that it shows up as unexpected.
std::vector<std::string> FilesUnder(const fs::path& root) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string relative = fs::relative(entry.path(), root).string();
    if (entry.is_symlink()) {
      files.push_back(relative + " (link)");
    } else if (entry.is_regular_file()) {
      files.push_back(relative);
    } else if (!entry.is_directory()) {
      files.push_back(relative + " (other)");
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

const std::vector<std::string> kInstalled = {
    "bin/calcaixa",
    "bin/calcaixa-curvas",
    "share/doc/calcaixa/README.md",
    "share/man/man1/calcaixa-curvas.1",
    "share/man/man1/calcaixa.1",
};

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Both programs found under `bin` answer --version with their name and the
// project's version first, then one more line, and status 0 (one check per
// program, showing all three).
void ExpectVersions(const fs::path& bin, const fs::path& side) {
  for (const std::string name : {"calcaixa", "calcaixa-curvas"}) {
    const Outcome run = RunIn(side, {(bin / name).string(), "--version"}, side);
    const auto lines = std::count(run.out.begin(), run.out.end(), '\n');
    EXPECT_EQ(FirstLine(run.out) + " | status " + std::to_string(run.status) + " | lines " +
                  std::to_string(lines),
              name + " " + kVersion + " | status 0 | lines 2")
        << (bin / name) << " said on standard error: " << run.err;
  }
}

// --- cmake --install -----------------------------------------------------------

TEST(Install, PutsTheProgramsPagesAndReadmeUnderThePrefixAndNothingElse) {
  TempDir prefix, side;
  ASSERT_FALSE(prefix.path.empty());
  ASSERT_FALSE(side.path.empty());
  const Outcome install =
      RunIn(side.path,
            {CALCAIXA_CMAKE_COMMAND, "--install", CALCAIXA_BUILD_DIR, "--prefix",
             prefix.path.string()},
            side.path);
  ASSERT_EQ(install.status, 0) << install.out << install.err;

  EXPECT_EQ(FilesUnder(prefix.path), kInstalled);
  for (const char* program : {"bin/calcaixa", "bin/calcaixa-curvas"}) {
    EXPECT_EQ(access((prefix.path / program).c_str(), X_OK), 0) << program;
  }
  const fs::path source = CALCAIXA_SOURCE_DIR;
  EXPECT_EQ(ReadAll(prefix.path / "share/man/man1/calcaixa.1"),
            ReadAll(source / "man/calcaixa.1"));
  EXPECT_EQ(ReadAll(prefix.path / "share/man/man1/calcaixa-curvas.1"),
            ReadAll(source / "man/calcaixa-curvas.1"));
  EXPECT_EQ(ReadAll(prefix.path / "share/doc/calcaixa/README.md"), ReadAll(source / "README.md"));
  ExpectVersions(prefix.path / "bin", side.path);
}

// --- cpack -G DEB ----------------------------------------------------------------

// Runs the short session of tests/data/install with `program` in a fresh
// directory under `parent`; gives the console output and the files left.
struct Session {
  Outcome run;
  std::map<std::string, std::string> files;
};

Session RunSession(const std::string& program, const fs::path& parent, const std::string& name,
                   const fs::path& side) {
  Session session;
  const fs::path dir = parent / name;
  fs::create_directory(dir);
  session.run = RunIn(dir, {program}, side,
                      fs::path(CALCAIXA_TESTDATA) / "install" / "session.keys");
  for (const auto& entry : fs::directory_iterator(dir)) {
    session.files[entry.path().filename().string()] = ReadAll(entry.path());
  }
  return session;
}

TEST(Package, DebianPackageInstallsTheSameProgramsWithTheirDependencies) {
  const std::string dpkg_deb = FindTool("dpkg-deb");
  const std::string dpkg = FindTool("dpkg");
  if (dpkg_deb.empty() || dpkg.empty() || FindTool("dpkg-shlibdeps").empty()) {
    GTEST_SKIP() << "dpkg-deb, dpkg or dpkg-shlibdeps missing (Debian's dpkg-dev); "
                    ".ci/run installs them";
  }
  TempDir work, side;
  ASSERT_FALSE(work.path.empty());
  ASSERT_FALSE(side.path.empty());

  const Outcome arch = RunIn(side.path, {dpkg, "--print-architecture"}, side.path);
  ASSERT_EQ(arch.status, 0);
  const std::string architecture = FirstLine(arch.out);
  const fs::path out_dir = work.path / "out";
  const Outcome cpack = RunIn(work.path,
                              {CALCAIXA_CPACK_COMMAND, "--config",
                               std::string(CALCAIXA_BUILD_DIR) + "/CPackConfig.cmake", "-G",
                               "DEB", "-B", out_dir.string()},
                              side.path);
  ASSERT_EQ(cpack.status, 0) << cpack.out << cpack.err;
  const fs::path deb = out_dir / ("calcaixa_" + kVersion + "_" + architecture + ".deb");
  ASSERT_TRUE(fs::is_regular_file(deb)) << deb << " not made; cpack said:\n" << cpack.out;

  // The control fields.
  auto field = [&](const std::string& name) {
    const Outcome f = RunIn(side.path, {dpkg_deb, "-f", deb.string(), name}, side.path);
    EXPECT_EQ(f.status, 0) << name << ": " << f.err;
    return f.out;
  };
  EXPECT_EQ(field("Package"), "calcaixa\n");
  EXPECT_EQ(field("Version"), kVersion + "\n");
  EXPECT_EQ(field("Architecture"), architecture + "\n");
  EXPECT_EQ(field("Section"), "sound\n");
  EXPECT_EQ(field("Maintainer"), "calcaixa <calcaixa@localhost>\n");
  const std::string depends = field("Depends");
  EXPECT_NE(depends.find("libc6"), std::string::npos) << depends;
  EXPECT_NE(depends.find("libstdc++6"), std::string::npos) << depends;
  const std::string description = field("Description");
  EXPECT_GE(std::count(description.begin(), description.end(), '\n'), 3)
      << "a summary and a long description are wanted:\n" << description;
  EXPECT_NE(description.find("\n calcaixa-curvas "), std::string::npos) << description;

  // The files, unpacked as the package manager would lay them out.
  const fs::path root = work.path / "root";
  const Outcome unpack = RunIn(side.path, {dpkg_deb, "-x", deb.string(), root.string()},
                               side.path);
  ASSERT_EQ(unpack.status, 0) << unpack.err;
  std::vector<std::string> expected;
  for (const std::string& file : kInstalled) expected.push_back("usr/" + file);
  EXPECT_EQ(FilesUnder(root), expected);
  ExpectVersions(root / "usr/bin", side.path);

  // The same session with the packaged and the built program.
  const Session packaged =
      RunSession((root / "usr/bin/calcaixa").string(), work.path, "packaged", side.path);
  const Session built = RunSession(CALCAIXA_BINARY, work.path, "built", side.path);
  EXPECT_EQ(packaged.run.status, 0) << packaged.run.err;
  EXPECT_EQ(packaged.run.err, "");
  EXPECT_EQ(packaged.run.out, built.run.out);
  EXPECT_EQ(packaged.files, built.files);
  ASSERT_EQ(packaged.files.count("abc       .rtf"), 1u);
  EXPECT_EQ(packaged.files.at("abc       .rtf"),
            ReadAll(fs::path(CALCAIXA_TESTDATA) / "install" / "expected_abc.rtf"));
  EXPECT_EQ(packaged.files.size(), 2u);  // the log and the untouched table file
}

// --- The manual pages ------------------------------------------------------------

struct Page {
  const char* file;
  std::vector<const char*> options;  // every option the program accepts
};

const std::vector<Page> kPages = {
    {"calcaixa.1", {"--help", "--version"}},
    {"calcaixa-curvas.1",
     {"-o", "--csv", "--ql", "--tolerancia", "--parede", "--help", "--version", "--"}},
};

const std::vector<std::string> kSections = {
    "NOME", "SINOPSE", "DESCRIÇÃO", "OPÇÕES", "ARQUIVOS", "STATUS DE SAÍDA", "EXEMPLOS",
    "VEJA TAMBÉM"};

fs::path PagePath(const Page& page) { return fs::path(CALCAIXA_SOURCE_DIR) / "man" / page.file; }

// As a reader sees it: man-db formats the page with every groff warning on.
TEST(ManualPages, RenderWithManWithoutAnyWarning) {
  const std::string man = FindTool("man");
  if (man.empty()) GTEST_SKIP() << "man (Debian's man-db) missing; .ci/run installs it";
  TempDir side;
  ASSERT_FALSE(side.path.empty());
  for (const Page& page : kPages) {
    const Outcome run = RunIn(side.path,
                              {man, "--warnings=w", "-E", "UTF-8", "-l", PagePath(page).string()},
                              side.path, {},
                              {{"LC_ALL", "C.UTF-8"}, {"MANWIDTH", "80"}, {"MANPAGER", "cat"},
                               {"PAGER", "cat"}, {"MANROFFSEQ", ""}, {"MANOPT", kUnset},
                               {"MANROFFOPT", kUnset}, {"MAN_KEEP_FORMATTING", kUnset}});
    EXPECT_EQ(run.status, 0) << page.file << ": " << run.err;
    EXPECT_EQ(run.err, "") << page.file;
    // Every section, in order, as a heading at the start of a line.
    std::size_t at = 0;
    for (const std::string& section : kSections) {
      const std::size_t found = run.out.find("\n" + section + "\n", at);
      EXPECT_NE(found, std::string::npos) << page.file << ": section " << section;
      if (found != std::string::npos) at = found;
    }
    // Every option of the program, rendered as the user types it.
    for (const char* option : page.options) {
      const std::string entry = std::string("\n       ") + option;
      const bool found = run.out.find(entry + " ") != std::string::npos ||
                         run.out.find(entry + "\n") != std::string::npos;
      EXPECT_TRUE(found) << page.file << ": option " << option << " has no entry";
    }
    // No line wider than the page asked for.
    std::size_t start = 0;
    while (start < run.out.size()) {
      std::size_t end = run.out.find('\n', start);
      if (end == std::string::npos) end = run.out.size();
      const std::string line = run.out.substr(start, end - start);
      const long columns = std::count_if(line.begin(), line.end(),
                                         [](char c) { return (c & 0xC0) != 0x80; });
      EXPECT_LE(columns, 80) << page.file << ": " << line;
      start = end + 1;
    }
  }
}

TEST(ManualPages, GroffReportsNoWarning) {
  const std::string groff = FindTool("groff");
  if (groff.empty()) GTEST_SKIP() << "groff missing; .ci/run installs it";
  TempDir side;
  ASSERT_FALSE(side.path.empty());
  for (const Page& page : kPages) {
    const Outcome run = RunIn(side.path,
                              {groff, "-k", "-man", "-Tutf8", "-ww", "-z", PagePath(page).string()},
                              side.path, {}, {{"LC_ALL", "C.UTF-8"}});
    EXPECT_EQ(run.status, 0) << page.file;
    EXPECT_EQ(run.err, "") << page.file;
  }
}

TEST(ManualPages, MandocLintReportsNothing) {
  const std::string mandoc = FindTool("mandoc");
  if (mandoc.empty()) GTEST_SKIP() << "mandoc missing; .ci/run installs it";
  TempDir side;
  ASSERT_FALSE(side.path.empty());
  for (const Page& page : kPages) {
    const Outcome run = RunIn(side.path, {mandoc, "-T", "lint", PagePath(page).string()},
                              side.path, {}, {{"LC_ALL", "C.UTF-8"}});
    EXPECT_EQ(run.status, 0) << page.file;
    EXPECT_EQ(run.out + run.err, "") << page.file;
  }
}

}  // namespace
