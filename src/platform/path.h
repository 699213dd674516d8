// How a path is spelled: its separators, its root, its folder and its last
// name, and how a name is joined to a folder. Pure string work: nothing here
// asks the system about the disk. Two spellings exist:
//   POSIX    "/" separates and a leading "/" is the root.
//   Windows  "/" and "\" both separate. A root is "\\server\share\" (a
//            network share, also with "/"), "C:\" (a drive's root), "\"
//            (the root of the current drive) or "C:" alone, which is the
//            current folder of drive C: -- "C:x.html" is x.html in that
//            folder, not in the current folder of the current drive.
// Every function takes the spelling, which by default is the system's own;
// the program passes none, the tests pass both.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

enum class PathSyntax { posix, windows };

// The spelling of the system the program runs on.
PathSyntax native_path_syntax();

// The characters that separate a path's folders: "/", and on Windows also
// "\".
std::string_view path_separators(PathSyntax syntax = native_path_syntax());

// The length of the root `path` begins with (0 for none): all the leading
// "/" on POSIX; on Windows "\\server\share\", "C:\", "C:" or one separator.
std::size_t path_root_length(std::string_view path, PathSyntax syntax = native_path_syntax());

// True when `path` names the same file from whatever folder it is read: it
// begins at a root that no current folder changes ("/"; on Windows "C:\"
// or a network share, but not "\" or "C:").
bool is_absolute_path(std::string_view path, PathSyntax syntax = native_path_syntax());

// A path cut before its last name. `folder` is what holds that name: "."
// for a bare name, the root itself when the name follows it ("/", "C:\",
// "C:", "\\server\share\"), otherwise the text before the last separator.
// `name` is the text after it, empty when the path ends in a separator or
// is a root alone.
struct PathParts {
  std::string folder;
  std::string name;
};
PathParts split_path(std::string_view path, PathSyntax syntax = native_path_syntax());

// `name` inside `folder`: a separator goes between them unless the folder
// already ends in one or is a drive alone ("C:" + "x" is "C:x").
std::string join_path(std::string_view folder, std::string_view name,
                      PathSyntax syntax = native_path_syntax());

// `path` without the separators that end it, its root kept whole ("/" and
// "C:\" stay as they are, "a/b//" becomes "a/b").
std::string without_trailing_separators(std::string_view path,
                                        PathSyntax syntax = native_path_syntax());

// The path that `path` stands for when read from `folder` (as the text of a
// symbolic link is read from the link's folder): an absolute path as it is,
// a relative one joined to the folder. On Windows "\x" takes the drive (or
// share) of the folder, and "D:x" is read from the folder only when the
// folder is on drive D:.
std::string resolve_path(std::string_view folder, std::string_view path,
                         PathSyntax syntax = native_path_syntax());

// Where a temporary file named `name` goes so that it can be renamed over
// `target`: in the target's folder, on the target's drive ("C:x.html" gets
// "C:<name>"), never in the current folder of another drive.
std::string path_beside(std::string_view target, std::string_view name,
                        PathSyntax syntax = native_path_syntax());

}  // namespace platform
