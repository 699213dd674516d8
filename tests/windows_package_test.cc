// The Windows programs as people get them: the ZIP that cpack makes in the
// cross-build beside this build (build/windows), read from its central
// directory and unpacked; the DLLs each program imports, as objdump reads
// its import table; and the manual pages in it. Skipped when this build made
// no Windows build (MinGW-w64 missing, or CALCAIXA_WINDOWS_BUILD off).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "test_process.h"

namespace fs = std::filesystem;

namespace {

const std::string kVersion = CALCAIXA_VERSION;
const fs::path kWindowsDir = CALCAIXA_WINDOWS_DIR;
const fs::path kZip = kWindowsDir / ("calcaixa-" + kVersion + "-win64.zip");
const std::vector<std::string> kPrograms = {"calcaixa.exe", "calcaixa-curvas.exe"};

struct WindowsPackageSlow : ::testing::Test {
  void SetUp() override {
    if (kWindowsDir.empty()) {
      GTEST_SKIP() << "no Windows build: x86_64-w64-mingw32-g++ (Debian's g++-mingw-w64-x86-64) "
                      "was missing when this build was configured, or CALCAIXA_WINDOWS_BUILD is "
                      "off; .ci/run installs it";
    }
  }
};

// The HTML pages are in the ZIP when mandoc made them, which the Windows
// build looks for when it is configured (.ci/run installs it first).
bool HaveMandoc() { return !FindTool("mandoc").empty(); }

std::uint32_t Le(std::string_view bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

// The names of a ZIP file's entries, in the order of its central directory.
// Reads the end record (after which only its comment may follow), then every
// header of the central directory it points at; `error` says what is wrong
// when the file is no such ZIP (or needs ZIP64, which five small files never
// do).
std::vector<std::string> ZipEntryNames(std::string_view zip, std::string& error) {
  constexpr std::size_t kEndSize = 22;
  std::vector<std::string> names;
  if (zip.size() < kEndSize) {
    error = "shorter than a ZIP's end record";
    return names;
  }
  std::size_t end = std::string_view::npos;
  for (std::size_t at = zip.size() - kEndSize;; --at) {
    if (zip.substr(at, 4) == std::string_view("PK\5\6", 4) &&
        at + kEndSize + Le(zip, at + 20, 2) == zip.size()) {
      end = at;
      break;
    }
    if (at == 0 || zip.size() - at > kEndSize + 0xFFFF) break;
  }
  if (end == std::string_view::npos) {
    error = "no end record of a central directory";
    return names;
  }
  const std::uint32_t count = Le(zip, end + 10, 2);
  const std::uint32_t dir_size = Le(zip, end + 12, 4);
  const std::uint32_t dir_at = Le(zip, end + 16, 4);
  if (Le(zip, end + 4, 2) != 0 || Le(zip, end + 6, 2) != 0 || Le(zip, end + 8, 2) != count ||
      count == 0xFFFF || dir_at == 0xFFFFFFFF ||
      static_cast<std::uint64_t>(dir_at) + dir_size != end) {
    error = "an end record of a split or ZIP64 archive, or pointing elsewhere";
    return names;
  }
  std::size_t at = dir_at;
  for (std::uint32_t i = 0; i < count; ++i) {
    constexpr std::size_t kHeaderSize = 46;
    if (at + kHeaderSize > end || zip.substr(at, 4) != std::string_view("PK\1\2", 4)) {
      error = "central directory header " + std::to_string(i + 1) + " is not there";
      return names;
    }
    const std::size_t name_size = Le(zip, at + 28, 2);
    const std::size_t next = at + kHeaderSize + name_size + Le(zip, at + 30, 2) + Le(zip, at + 32, 2);
    if (next > end) {
      error = "central directory header " + std::to_string(i + 1) + " runs past the directory";
      return names;
    }
    names.emplace_back(zip.substr(at + kHeaderSize, name_size));
    at = next;
  }
  if (at != end) error = "bytes left in the central directory after its last header";
  return names;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// DLLs every Windows has; anything else (the compiler's libstdc++-6.dll,
// libgcc_s_seh-1.dll, libwinpthread-1.dll) would have to travel with the
// programs.
bool IsSystemDll(const std::string& name) {
  static const std::set<std::string> kSystem = {"kernel32.dll", "msvcrt.dll", "shell32.dll",
                                                "advapi32.dll", "user32.dll"};
  const std::string lower = Lower(name);
  return kSystem.count(lower) > 0 ||
         (lower.starts_with("api-ms-win-") && lower.ends_with(".dll"));
}

// --- The ZIP -------------------------------------------------------------------

TEST_F(WindowsPackageSlow, TheZipHoldsTheProgramsAsBuiltTheReadmeAndThePagesAtItsTop) {
  const std::string zip = ReadFile(kZip);
  ASSERT_FALSE(zip.empty()) << "no " << kZip << " (the Windows build runs cpack -G ZIP)";
  std::string error;
  std::vector<std::string> names = ZipEntryNames(zip, error);
  ASSERT_EQ(error, "") << kZip;
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = {"README.md", "calcaixa-curvas.exe", "calcaixa.exe"};
  // The documents the README links to, under docs/ as in the source.
  std::vector<std::string> docs;
  for (const auto& entry : fs::directory_iterator(fs::path(CALCAIXA_SOURCE_DIR) / "docs"))
    if (entry.is_regular_file()) docs.push_back(entry.path().filename().string());
  // (the ZIP holds the folder as an entry of its own too)
  expected.push_back("docs/");
  for (const std::string& doc : docs) expected.push_back("docs/" + doc);
  if (HaveMandoc()) {
    expected.insert(expected.end(), {"calcaixa-curvas.1.html", "calcaixa.1.html"});
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);

  // Unpacked as a user would, the files are those of the build and the source.
  TempDir unpacked;
  ASSERT_FALSE(unpacked.path.empty());
  const Outcome unzip = RunProgram(
      {.argv = {CALCAIXA_CMAKE_COMMAND, "-E", "tar", "xf", kZip.string()}, .dir = unpacked.path});
  ASSERT_EQ(unzip.status, 0) << unzip.out << unzip.err;
  std::set<std::string> unpacked_names;
  for (const std::string& name : FileNames(unpacked.path))
    if (name != "docs") unpacked_names.insert(name);
  unpacked_names.insert("docs/");
  for (const std::string& doc : FileNames(unpacked.path / "docs")) unpacked_names.insert("docs/" + doc);
  EXPECT_EQ(std::vector<std::string>(unpacked_names.begin(), unpacked_names.end()), names);
  for (const std::string& doc : docs)
    EXPECT_TRUE(ReadFile(unpacked.path / "docs" / doc) ==
                ReadNeededFile(fs::path(CALCAIXA_SOURCE_DIR) / "docs" / doc))
        << doc;
  for (const std::string& program : kPrograms) {
    const std::string built = ReadNeededFile(kWindowsDir / program);
    ASSERT_FALSE(built.empty()) << program;
    EXPECT_TRUE(ReadFile(unpacked.path / program) == built)
        << program << " in the ZIP differs from " << (kWindowsDir / program);
  }
  EXPECT_EQ(ReadFile(unpacked.path / "README.md"),
            ReadNeededFile(fs::path(CALCAIXA_SOURCE_DIR) / "README.md"));
  for (const std::string page : {"calcaixa.1.html", "calcaixa-curvas.1.html"}) {
    if (HaveMandoc()) {
      EXPECT_EQ(ReadFile(unpacked.path / page), ReadNeededFile(kWindowsDir / page)) << page;
    }
  }
}

// --- The programs ----------------------------------------------------------------

// Each program is a 64-bit console program whose import table names only
// system DLLs: it runs from the unpacked folder alone.
TEST_F(WindowsPackageSlow, BothProgramsAreConsoleProgramsImportingOnlySystemDlls) {
  const std::string objdump = FindTool("x86_64-w64-mingw32-objdump");
  ASSERT_FALSE(objdump.empty())
      << "x86_64-w64-mingw32-objdump missing, though MinGW-w64's compiler made the Windows build";
  for (const std::string& program : kPrograms) {
    const fs::path exe = kWindowsDir / program;
    const Outcome dump = RunProgram({.argv = {objdump, "-p", exe.string()}});
    ASSERT_EQ(dump.status, 0) << exe << ": " << dump.err;
    std::vector<std::string> dlls;
    bool x86_64 = false, console = false;
    for (const std::string& line : Lines(dump.out)) {
      if (line.ends_with("file format pei-x86-64")) x86_64 = true;
      if (line.starts_with("Subsystem") && line.ends_with("(Windows CUI)")) console = true;
      const std::size_t at = line.find("DLL Name: ");
      if (at != std::string::npos) dlls.push_back(line.substr(at + 10));
    }
    EXPECT_TRUE(x86_64) << program << " is no 64-bit PE file:\n" << dump.out.substr(0, 300);
    EXPECT_TRUE(console) << program << " is no console (CUI) program";
    // An empty list would mean the dump was not read, not a program without imports.
    ASSERT_FALSE(dlls.empty()) << program << ": no \"DLL Name:\" line in\n" << dump.out;
    EXPECT_TRUE(std::any_of(dlls.begin(), dlls.end(),
                            [](const std::string& d) { return Lower(d) == "kernel32.dll"; }))
        << program;
    for (const std::string& dll : dlls) {
      EXPECT_TRUE(IsSystemDll(dll)) << program << " imports " << dll << ", no system DLL";
    }
  }
}

// --- The manual pages ----------------------------------------------------------------

// Each page is a whole HTML document titled after its own program, and what
// mandoc makes of the page in man/ now.
TEST_F(WindowsPackageSlow, TheManualPagesAreEachProgramsOwnPageInHtml) {
  const std::string mandoc = FindTool("mandoc");
  if (mandoc.empty()) GTEST_SKIP() << "mandoc missing: the ZIP has no HTML pages; .ci/run installs it";
  for (const std::string name : {"calcaixa", "calcaixa-curvas"}) {
    const std::string html = ReadNeededFile(kWindowsDir / (name + ".1.html"));
    std::string title = name + "(1)";
    std::transform(title.begin(), title.end(), title.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    EXPECT_TRUE(html.starts_with("<!DOCTYPE html>")) << name << ": " << html.substr(0, 100);
    EXPECT_NE(html.find("<title>" + title + "</title>"), std::string::npos) << name;
    EXPECT_TRUE(html.ends_with("</html>\n")) << name << " is cut short";
    const Outcome render = RunProgram(
        {.argv = {mandoc, "-T", "html", (fs::path(CALCAIXA_SOURCE_DIR) / "man" / (name + ".1")).string()}});
    ASSERT_EQ(render.status, 0) << render.err;
    EXPECT_TRUE(html == render.out) << name << ".1.html is not mandoc's page of man/" << name << ".1";
  }
}

}  // namespace
