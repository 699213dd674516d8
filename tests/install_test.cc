// Installing the programs: the tree `cmake --install` makes, the Debian
// package `cpack -G DEB` makes (unpacked and run from a temporary
// directory), and the two manual pages as man, groff and mandoc read them.
// Every run happens in a temporary directory; nothing depends on the
// directory the tests are started from.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "test_process.h"

namespace fs = std::filesystem;

namespace {

const std::string kVersion = CALCAIXA_VERSION;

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

// The documents the README links to, as they stand in the source's docs/.
std::vector<std::string> SourceDocs() {
  std::vector<std::string> docs;
  for (const auto& entry : fs::directory_iterator(fs::path(CALCAIXA_SOURCE_DIR) / "docs"))
    if (entry.is_regular_file()) docs.push_back(entry.path().filename().string());
  std::sort(docs.begin(), docs.end());
  return docs;
}

// What an install puts under its prefix, sorted.
std::vector<std::string> Installed() {
  std::vector<std::string> files = {
      "bin/calcaixa",
      "bin/calcaixa-curvas",
      "share/doc/calcaixa/README.md",
      "share/man/man1/calcaixa-curvas.1",
      "share/man/man1/calcaixa.1",
  };
  for (const std::string& doc : SourceDocs()) files.push_back("share/doc/calcaixa/docs/" + doc);
  std::sort(files.begin(), files.end());
  return files;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Both programs found under `bin` answer --version with their name and the
// project's version first, then one more line (the companion two: the
// second says whether its reports are live), and status 0 (one check per
// program, showing all three).
void ExpectVersions(const fs::path& bin, const fs::path& side) {
  for (const std::string name : {"calcaixa", "calcaixa-curvas"}) {
    const Outcome run = RunProgram({.argv = {(bin / name).string(), "--version"}, .dir = side});
    const auto lines = std::count(run.out.begin(), run.out.end(), '\n');
    EXPECT_EQ(FirstLine(run.out) + " | status " + std::to_string(run.status) + " | lines " +
                  std::to_string(lines),
              name + " " + kVersion + " | status 0 | lines " + (name == "calcaixa" ? "2" : "3"))
        << (bin / name) << " said on standard error: " << run.err;
  }
}

// --- cmake --install -----------------------------------------------------------

TEST(InstallSlow, PutsTheProgramsPagesAndReadmeUnderThePrefixAndNothingElse) {
  TempDir prefix, side;
  ASSERT_FALSE(prefix.path.empty());
  ASSERT_FALSE(side.path.empty());
  const Outcome install =
      RunProgram({.argv = {CALCAIXA_CMAKE_COMMAND, "--install", CALCAIXA_BUILD_DIR, "--prefix",
                           prefix.path.string()},
                  .dir = side.path});
  ASSERT_EQ(install.status, 0) << install.out << install.err;

  EXPECT_EQ(FilesUnder(prefix.path), Installed());
  for (const char* program : {"bin/calcaixa", "bin/calcaixa-curvas"}) {
    EXPECT_EQ(access((prefix.path / program).c_str(), X_OK), 0) << program;
  }
  const fs::path source = CALCAIXA_SOURCE_DIR;
  EXPECT_EQ(ReadFile(prefix.path / "share/man/man1/calcaixa.1"),
            ReadFile(source / "man/calcaixa.1"));
  EXPECT_EQ(ReadFile(prefix.path / "share/man/man1/calcaixa-curvas.1"),
            ReadFile(source / "man/calcaixa-curvas.1"));
  EXPECT_EQ(ReadFile(prefix.path / "share/doc/calcaixa/README.md"), ReadFile(source / "README.md"));
  // The README's links to docs/ work where it is installed.
  for (const std::string& doc : SourceDocs())
    EXPECT_TRUE(ReadFile(prefix.path / "share/doc/calcaixa/docs" / doc) ==
                ReadFile(source / "docs" / doc))
        << doc;
  ExpectVersions(prefix.path / "bin", side.path);
}

// --- cpack -G DEB ----------------------------------------------------------------

// Runs the short session of tests/data/install with `program` in a fresh
// directory under `parent`; gives the console output and the files left.
struct Session {
  Outcome run;
  std::map<std::string, std::string> files;
};

Session RunSession(const std::string& program, const fs::path& parent, const std::string& name) {
  Session session;
  const fs::path dir = parent / name;
  fs::create_directory(dir);
  session.run = RunProgram({.argv = {program},
                            .dir = dir,
                            .input = fs::path(CALCAIXA_TESTDATA) / "install" / "session.keys"});
  for (const auto& entry : fs::directory_iterator(dir)) {
    session.files[entry.path().filename().string()] = ReadFile(entry.path());
  }
  return session;
}

// Building just the two programs needs a C++ compiler and nothing else:
// without the tests, GoogleTest and libpng are never looked for, and
// without emscripten the companion writes the static report.
TEST(BuildSlow, TheProgramsAloneNeedNeitherGoogleTestNorLibpng) {
  TempDir build, side;
  ASSERT_FALSE(build.path.empty());
  const Outcome configure = RunProgram(
      {.argv = {CALCAIXA_CMAKE_COMMAND, "-S", CALCAIXA_SOURCE_DIR, "-B", build.path.string(), "-G",
                "Ninja", "-DBUILD_TESTING=OFF", "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
                "-DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON", "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON",
                "-DCMAKE_DISABLE_FIND_PACKAGE_Python3=ON",
                // As with a C++ compiler alone: no emscripten, no live module.
                "-DCALCAIXA_WASM=OFF"},
       .dir = side.path,
       .timeout = std::chrono::seconds(120)});
  ASSERT_EQ(configure.status, 0) << configure.out << configure.err;
  const Outcome make = RunProgram({.argv = {CALCAIXA_CMAKE_COMMAND, "--build", build.path.string()},
                                   .dir = side.path,
                                   .timeout = std::chrono::seconds(600)});
  ASSERT_EQ(make.status, 0) << make.out << make.err;
  ExpectVersions(build.path, side.path);
  // Such a build writes the static report, and says so.
  const Outcome version = RunProgram(
      {.argv = {(build.path / "calcaixa-curvas").string(), "--version"}, .dir = side.path});
  EXPECT_TRUE(version.out.ends_with(
      "\nRelatório estático: compilado sem o emscripten, a página não recalcula.\n"))
      << version.out;
  EXPECT_FALSE(fs::exists(build.path / "live" / "calcaixa-curvas-live.js"));
  EXPECT_FALSE(fs::exists(build.path / "tests"));
  EXPECT_FALSE(fs::exists(build.path / "fuzz"));
  EXPECT_FALSE(fs::exists(build.path / "calcaixa_bench"));
  EXPECT_FALSE(fs::exists(build.path / "CTestTestfile.cmake"));
}

TEST(PackageSlow, DebianPackageInstallsTheSameProgramsWithTheirDependencies) {
  const std::string dpkg_deb = FindTool("dpkg-deb");
  const std::string dpkg = FindTool("dpkg");
  if (dpkg_deb.empty() || dpkg.empty() || FindTool("dpkg-shlibdeps").empty()) {
    GTEST_SKIP() << "dpkg-deb, dpkg or dpkg-shlibdeps missing (Debian's dpkg-dev); "
                    ".ci/run installs them";
  }
  TempDir work, side;
  ASSERT_FALSE(work.path.empty());
  ASSERT_FALSE(side.path.empty());

  const Outcome arch = RunProgram({.argv = {dpkg, "--print-architecture"}, .dir = side.path});
  ASSERT_EQ(arch.status, 0);
  const std::string architecture = FirstLine(arch.out);
  const fs::path out_dir = work.path / "out";
  const Outcome cpack = RunProgram({.argv = {CALCAIXA_CPACK_COMMAND, "--config",
                                             std::string(CALCAIXA_BUILD_DIR) + "/CPackConfig.cmake",
                                             "-G", "DEB", "-B", out_dir.string()},
                                    .dir = work.path});
  ASSERT_EQ(cpack.status, 0) << cpack.out << cpack.err;
  const fs::path deb = out_dir / ("calcaixa_" + kVersion + "_" + architecture + ".deb");
  ASSERT_TRUE(fs::is_regular_file(deb)) << deb << " not made; cpack said:\n" << cpack.out;

  // The control fields.
  auto field = [&](const std::string& name) {
    const Outcome f = RunProgram({.argv = {dpkg_deb, "-f", deb.string(), name}, .dir = side.path});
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
  const Outcome unpack =
      RunProgram({.argv = {dpkg_deb, "-x", deb.string(), root.string()}, .dir = side.path});
  ASSERT_EQ(unpack.status, 0) << unpack.err;
  std::vector<std::string> expected;
  for (const std::string& file : Installed()) expected.push_back("usr/" + file);
  EXPECT_EQ(FilesUnder(root), expected);
  ExpectVersions(root / "usr/bin", side.path);

  // The same session with the packaged and the built program.
  const Session packaged =
      RunSession((root / "usr/bin/calcaixa").string(), work.path, "packaged");
  const Session built = RunSession(CALCAIXA_BINARY, work.path, "built");
  EXPECT_EQ(packaged.run.status, 0) << packaged.run.err;
  EXPECT_EQ(packaged.run.err, "");
  EXPECT_EQ(packaged.run.out, built.run.out);
  EXPECT_EQ(packaged.files, built.files);
  ASSERT_EQ(packaged.files.count("abc       .rtf"), 1u);
  EXPECT_EQ(packaged.files.at("abc       .rtf"),
            ReadFile(fs::path(CALCAIXA_TESTDATA) / "install" / "expected_abc.rtf"));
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
TEST(ManualPagesSlow, RenderWithManWithoutAnyWarning) {
  const std::string man = FindTool("man");
  if (man.empty()) GTEST_SKIP() << "man (Debian's man-db) missing; .ci/run installs it";
  TempDir side;
  ASSERT_FALSE(side.path.empty());
  for (const Page& page : kPages) {
    const Outcome run = RunProgram(
        {.argv = {man, "--warnings=w", "-E", "UTF-8", "-l", PagePath(page).string()},
         .dir = side.path,
         .env = {{"LC_ALL", "C.UTF-8"}, {"MANWIDTH", "80"}, {"MANPAGER", "cat"},
                 {"PAGER", "cat"}, {"MANROFFSEQ", ""}, {"MANOPT", kUnsetEnv},
                 {"MANROFFOPT", kUnsetEnv}, {"MAN_KEEP_FORMATTING", kUnsetEnv}}});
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

TEST(ManualPagesSlow, GroffReportsNoWarning) {
  const std::string groff = FindTool("groff");
  if (groff.empty()) GTEST_SKIP() << "groff missing; .ci/run installs it";
  TempDir side;
  ASSERT_FALSE(side.path.empty());
  for (const Page& page : kPages) {
    const Outcome run =
        RunProgram({.argv = {groff, "-k", "-man", "-Tutf8", "-ww", "-z", PagePath(page).string()},
                    .dir = side.path,
                    .env = {{"LC_ALL", "C.UTF-8"}}});
    EXPECT_EQ(run.status, 0) << page.file;
    EXPECT_EQ(run.err, "") << page.file;
  }
}

TEST(ManualPagesSlow, MandocLintReportsNothing) {
  const std::string mandoc = FindTool("mandoc");
  if (mandoc.empty()) GTEST_SKIP() << "mandoc missing; .ci/run installs it";
  TempDir side;
  ASSERT_FALSE(side.path.empty());
  for (const Page& page : kPages) {
    const Outcome run = RunProgram({.argv = {mandoc, "-T", "lint", PagePath(page).string()},
                                    .dir = side.path,
                                    .env = {{"LC_ALL", "C.UTF-8"}}});
    EXPECT_EQ(run.status, 0) << page.file;
    EXPECT_EQ(run.out + run.err, "") << page.file;
  }
}

}  // namespace
