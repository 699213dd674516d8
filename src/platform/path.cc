#include "platform/path.h"

namespace platform {

namespace {

bool is_separator(char c, PathSyntax syntax) {
  return c == '/' || (syntax == PathSyntax::windows && c == '\\');
}

bool is_drive_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "C:" at the start of a Windows path.
bool has_drive(std::string_view path) {
  return path.size() >= 2 && is_drive_letter(path[0]) && path[1] == ':';
}

// The end of the name that starts at `at` (the next separator, or the end).
std::size_t name_end(std::string_view path, std::size_t at, PathSyntax syntax) {
  while (at < path.size() && !is_separator(path[at], syntax)) ++at;
  return at;
}

std::size_t windows_root_length(std::string_view path) {
  constexpr PathSyntax w = PathSyntax::windows;
  if (path.size() >= 2 && is_separator(path[0], w) && is_separator(path[1], w)) {
    // \\server\share\ : the server, then the share, then one separator.
    std::size_t at = name_end(path, 2, w);
    if (at < path.size()) at = name_end(path, at + 1, w);
    return at < path.size() ? at + 1 : at;
  }
  if (has_drive(path)) return path.size() >= 3 && is_separator(path[2], w) ? 3 : 2;
  return !path.empty() && is_separator(path[0], w) ? 1 : 0;
}

// The root of a Windows path that only names a drive or a share, without
// its folder: "C:" of "C:\a" or "C:a", "\\server\share" of a share.
std::string_view windows_volume(std::string_view path) {
  if (has_drive(path)) return path.substr(0, 2);
  const std::size_t root = windows_root_length(path);
  if (root > 2) {
    const std::string_view share = path.substr(0, root);
    return is_separator(share.back(), PathSyntax::windows) ? share.substr(0, root - 1) : share;
  }
  return {};
}

}  // namespace

std::string_view path_separators(PathSyntax syntax) {
  return syntax == PathSyntax::windows ? "/\\" : "/";
}

std::size_t path_root_length(std::string_view path, PathSyntax syntax) {
  if (syntax == PathSyntax::windows) return windows_root_length(path);
  std::size_t at = 0;
  while (at < path.size() && path[at] == '/') ++at;
  return at;
}

bool is_absolute_path(std::string_view path, PathSyntax syntax) {
  const std::size_t root = path_root_length(path, syntax);
  if (syntax == PathSyntax::posix) return root > 0;
  return root >= 3 || (root == 2 && !has_drive(path));
}

PathParts split_path(std::string_view path, PathSyntax syntax) {
  const std::size_t root = path_root_length(path, syntax);
  std::size_t last = path.size();
  while (last > root && !is_separator(path[last - 1], syntax)) --last;
  // `last` is just past the last separator after the root, or at the root.
  if (last == root) {
    return {root == 0 ? std::string(".") : std::string(path.substr(0, root)),
            std::string(path.substr(root))};
  }
  return {std::string(path.substr(0, last - 1)), std::string(path.substr(last))};
}

std::string join_path(std::string_view folder, std::string_view name, PathSyntax syntax) {
  std::string joined(folder);
  const bool drive_alone = syntax == PathSyntax::windows && folder.size() == 2 && has_drive(folder);
  if (!joined.empty() && !is_separator(joined.back(), syntax) && !drive_alone) {
    joined += syntax == PathSyntax::windows ? '\\' : '/';
  }
  joined += name;
  return joined;
}

std::string without_trailing_separators(std::string_view path, PathSyntax syntax) {
  const std::size_t root = path_root_length(path, syntax);
  std::size_t end = path.size();
  while (end > root && is_separator(path[end - 1], syntax)) --end;
  return std::string(path.substr(0, end));
}

std::string resolve_path(std::string_view folder, std::string_view path, PathSyntax syntax) {
  if (is_absolute_path(path, syntax)) return std::string(path);
  if (syntax == PathSyntax::windows) {
    const std::size_t root = windows_root_length(path);
    if (root == 1) {
      // The root of the folder's drive or share.
      const std::string_view volume = windows_volume(folder);
      return std::string(volume) + std::string(path);
    }
    if (has_drive(path)) {
      const std::string_view volume = windows_volume(folder);
      const bool same_drive = volume.size() == 2 && (volume[0] | 0x20) == (path[0] | 0x20);
      if (!same_drive) return std::string(path);
      return join_path(folder, path.substr(2), syntax);
    }
  }
  return join_path(folder, path, syntax);
}

std::string path_beside(std::string_view target, std::string_view name, PathSyntax syntax) {
  return join_path(split_path(target, syntax).folder, name, syntax);
}

}  // namespace platform
