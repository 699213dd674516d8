// How the platform layer reads a path, in both spellings whatever system
// the tests run on: the root, the folder and the last name, joining, the
// separators that end a path, a link's text read from its folder, and
// where the temporary file of a replaced file goes.
#include <gtest/gtest.h>

#include <string>

#include "platform/path.h"

namespace {

using platform::PathSyntax;
constexpr PathSyntax kPosix = PathSyntax::posix;
constexpr PathSyntax kWindows = PathSyntax::windows;

struct SplitCase {
  PathSyntax syntax;
  const char* path;
  std::size_t root;  // length of the root
  bool absolute;
  const char* folder;
  const char* name;
  const char* trimmed;  // without trailing separators
};

const SplitCase kSplitCases[] = {
    // POSIX
    {kPosix, "x.html", 0, false, ".", "x.html", "x.html"},
    {kPosix, "a/x.html", 0, false, "a", "x.html", "a/x.html"},
    {kPosix, "a/b/x", 0, false, "a/b", "x", "a/b/x"},
    {kPosix, "/x", 1, true, "/", "x", "/x"},
    {kPosix, "/a/x", 1, true, "/a", "x", "/a/x"},
    {kPosix, "/", 1, true, "/", "", "/"},
    {kPosix, "//x", 2, true, "//", "x", "//x"},
    {kPosix, "a/b/", 0, false, "a/b", "", "a/b"},
    {kPosix, "a//", 0, false, "a/", "", "a"},
    {kPosix, "a\\b", 0, false, ".", "a\\b", "a\\b"},  // a backslash is a letter
    {kPosix, "C:x", 0, false, ".", "C:x", "C:x"},      // and so is a colon
    {kPosix, "", 0, false, ".", "", ""},
    // Windows: no root
    {kWindows, "x.html", 0, false, ".", "x.html", "x.html"},
    {kWindows, "a\\x.html", 0, false, "a", "x.html", "a\\x.html"},
    {kWindows, "a/b\\x", 0, false, "a/b", "x", "a/b\\x"},
    {kWindows, "a\\b\\", 0, false, "a\\b", "", "a\\b"},
    // drive-relative: the current folder of drive C:
    {kWindows, "C:x.html", 2, false, "C:", "x.html", "C:x.html"},
    {kWindows, "c:a\\x", 2, false, "c:a", "x", "c:a\\x"},
    {kWindows, "C:", 2, false, "C:", "", "C:"},
    // a drive's root
    {kWindows, "C:\\a\\b.html", 3, true, "C:\\a", "b.html", "C:\\a\\b.html"},
    {kWindows, "C:/x", 3, true, "C:/", "x", "C:/x"},
    {kWindows, "C:\\", 3, true, "C:\\", "", "C:\\"},
    {kWindows, "C:\\a\\\\", 3, true, "C:\\a\\", "", "C:\\a"},
    // the root of the current drive
    {kWindows, "\\x", 1, false, "\\", "x", "\\x"},
    {kWindows, "/a/x", 1, false, "/a", "x", "/a/x"},
    {kWindows, "\\", 1, false, "\\", "", "\\"},
    // a network share
    {kWindows, "\\\\server\\share\\x", 15, true, "\\\\server\\share\\", "x", "\\\\server\\share\\x"},
    {kWindows, "//server/share/a/x", 15, true, "//server/share/a", "x", "//server/share/a/x"},
    {kWindows, "\\\\server\\share", 14, true, "\\\\server\\share", "", "\\\\server\\share"},
    {kWindows, "\\\\server\\share\\", 15, true, "\\\\server\\share\\", "", "\\\\server\\share\\"},
    // the long-name prefix reads as a share named "C:" of server "?"
    {kWindows, "\\\\?\\C:\\a\\x", 7, true, "\\\\?\\C:\\a", "x", "\\\\?\\C:\\a\\x"},
    {kWindows, "", 0, false, ".", "", ""},
};

TEST(PlatformPath, RootFolderNameAndTrailingSeparators) {
  for (const SplitCase& c : kSplitCases) {
    SCOPED_TRACE(std::string(c.syntax == kPosix ? "posix " : "windows ") + c.path);
    EXPECT_EQ(platform::path_root_length(c.path, c.syntax), c.root);
    EXPECT_EQ(platform::is_absolute_path(c.path, c.syntax), c.absolute);
    const platform::PathParts parts = platform::split_path(c.path, c.syntax);
    EXPECT_EQ(parts.folder, c.folder);
    EXPECT_EQ(parts.name, c.name);
    EXPECT_EQ(platform::without_trailing_separators(c.path, c.syntax), c.trimmed);
  }
}

// A folder and a name give back a path that splits into them again.
TEST(PlatformPath, JoinIsTheInverseOfSplit) {
  struct Case {
    PathSyntax syntax;
    const char* folder;
    const char* name;
    const char* joined;
  } const cases[] = {
      {kPosix, ".", "x", "./x"},
      {kPosix, "a/b", "x", "a/b/x"},
      {kPosix, "/", "x", "/x"},
      {kPosix, "a/", "x", "a/x"},
      {kWindows, "a", "x", "a\\x"},
      {kWindows, "a/", "x", "a/x"},
      {kWindows, "C:", "x", "C:x"},  // not "C:\x": that is another folder
      {kWindows, "C:\\", "x", "C:\\x"},
      {kWindows, "C:\\a", "x", "C:\\a\\x"},
      {kWindows, "\\", "x", "\\x"},
      {kWindows, "\\\\server\\share\\", "x", "\\\\server\\share\\x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.joined);
    const std::string joined = platform::join_path(c.folder, c.name, c.syntax);
    EXPECT_EQ(joined, c.joined);
    const platform::PathParts parts = platform::split_path(joined, c.syntax);
    EXPECT_EQ(parts.name, c.name);
    // "./x" splits to "." and "a/" + "x" to "a": the same folders.
    EXPECT_EQ(platform::without_trailing_separators(parts.folder, c.syntax),
              platform::without_trailing_separators(c.folder, c.syntax));
  }
}

// The temporary file that replaces a file is made in the same folder, on
// the same drive, so that the rename never crosses a drive.
TEST(PlatformPath, TheTemporaryFileGoesBesideItsTarget) {
  struct Case {
    PathSyntax syntax;
    const char* target;
    const char* temporary;
  } const cases[] = {
      {kPosix, "x.html", "./.t"},
      {kPosix, "out/x.html", "out/.t"},
      {kPosix, "/x.html", "/.t"},
      {kPosix, "/srv/out/x.html", "/srv/out/.t"},
      {kWindows, "x.html", ".\\.t"},
      {kWindows, "out\\x.html", "out\\.t"},
      {kWindows, "C:x.html", "C:.t"},  // drive C:'s current folder, not this drive's
      {kWindows, "D:out\\x.html", "D:out\\.t"},
      {kWindows, "C:\\a\\b.html", "C:\\a\\.t"},
      {kWindows, "C:\\b.html", "C:\\.t"},
      {kWindows, "\\x.html", "\\.t"},
      {kWindows, "\\\\server\\share\\x.html", "\\\\server\\share\\.t"},
      {kWindows, "//server/share/d/x.html", "//server/share/d\\.t"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(platform::path_beside(c.target, ".t", c.syntax), c.temporary);
  }
}

// A symbolic link's text read from the link's folder.
TEST(PlatformPath, ALinksTextIsReadFromItsFolder) {
  struct Case {
    PathSyntax syntax;
    const char* folder;
    const char* text;
    const char* path;
  } const cases[] = {
      {kPosix, "a/b", "x", "a/b/x"},
      {kPosix, "a/b", "../x", "a/b/../x"},
      {kPosix, "a/b", "/x", "/x"},
      {kPosix, "/", "x", "/x"},
      {kPosix, ".", "x", "./x"},
      {kWindows, "C:\\a", "x", "C:\\a\\x"},
      {kWindows, "C:\\a", "D:\\x", "D:\\x"},
      {kWindows, "C:\\a", "\\x", "C:\\x"},  // the root of the folder's drive
      {kWindows, "\\\\s\\sh\\a", "\\x", "\\\\s\\sh\\x"},
      {kWindows, "C:\\a", "c:x", "C:\\a\\x"},  // the folder is drive C:'s
      {kWindows, "C:\\a", "D:x", "D:x"},       // another drive's current folder
      {kWindows, "a", "\\x", "\\x"},
      {kWindows, "a", "\\\\s\\sh\\x", "\\\\s\\sh\\x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + " + " + c.text);
    EXPECT_EQ(platform::resolve_path(c.folder, c.text, c.syntax), c.path);
  }
}

TEST(PlatformPath, SeparatorsOfEachSyntax) {
  EXPECT_EQ(platform::path_separators(kPosix), "/");
  EXPECT_EQ(platform::path_separators(kWindows), "/\\");
  // The system's own spelling is the default.
  EXPECT_EQ(platform::path_separators(),
            platform::path_separators(platform::native_path_syntax()));
}

}  // namespace
