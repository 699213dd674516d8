#include "curvas/output_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "charset/cp850.h"
#include "charset/utf8.h"
#include "platform/platform.h"
#include "textio/write_all.h"

namespace curvas {

namespace {

constexpr std::size_t kMaxTemporaries = platform::kTemporarySlots;
const char* const kDanglingLink = "link simbólico para um arquivo que não existe";

void forget_temporary(std::size_t slot, bool remove) { platform::forget_temporary(slot, remove); }

std::size_t last_separator(const std::string& path) {
  return path.find_last_of(platform::path_separators());
}

std::string directory_of(const std::string& path) {
  const std::size_t slash = last_separator(path);
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  const std::size_t slash = last_separator(path);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string without_trailing_slashes(std::string path) {
  const std::string_view separators = platform::path_separators();
  while (path.size() > 1 && separators.find(path.back()) != std::string_view::npos) path.pop_back();
  return path;
}

// How one file is written.
struct Plan {
  std::string target;    // the file that gets the text (a link's target)
  bool replace = false;  // through a temporary file renamed over `target`
  int slot = -1;         // the temporary file's slot, while it exists
};

bool plan_output(const std::string& path, Plan& plan, std::string& error) {
  plan.target = path;
  platform::FileKind kind = platform::FileKind::other;
  if (!platform::link_kind(path, kind)) {
    if (errno != ENOENT) {
      error = std::strerror(errno);
      return false;
    }
    plan.replace = true;  // a new name (a missing directory shows when it is made)
    return true;
  }
  if (kind == platform::FileKind::symbolic_link) {
    if (!platform::file_kind(path, kind)) {
      error = errno == ENOENT ? kDanglingLink : std::strerror(errno);
      return false;
    }
    // A device or FIFO is opened through the link itself, which also works
    // for the links of /proc/self/fd that name no path.
    if (kind == platform::FileKind::regular && !platform::real_path(path, plan.target)) {
      error = std::strerror(errno);
      return false;
    }
  }
  if (kind == platform::FileKind::directory) {
    error = std::strerror(EISDIR);
    return false;
  }
  plan.replace = kind == platform::FileKind::regular;
  return true;
}

int write_and_close(int fd, const std::string& text) {
  const int failed = write_all(fd, text);
  if (platform::close_descriptor(fd) != 0 && failed == 0) return errno;
  return failed;
}

// A new file `.calcaixa-curvas-XXXXXX` beside the target, holding `text`.
int write_temporary(Plan& plan, std::size_t slot, const std::string& text) {
  const std::string dir = directory_of(plan.target);
  const std::string pattern = (dir == "/" ? "" : dir) + "/.calcaixa-curvas-XXXXXX";
  const int fd = platform::create_temporary(slot, pattern);
  if (fd < 0) return errno;
  plan.slot = static_cast<int>(slot);
  return write_and_close(fd, text);
}

// A device, FIFO or socket, written as it is. Opened without waiting, so
// that a FIFO nobody reads fails at once instead of hanging.
int write_in_place(const std::string& path, const std::string& text) {
  const int fd = platform::open_for_writing_in_place(path);
  if (fd < 0) return errno;
  return write_and_close(fd, text);
}

// The name a path ends at when a symbolic link in its last component is
// followed, even to a file that does not exist (yet).
std::string final_target(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    std::string link;
    if (!platform::symbolic_link_text(path, link)) break;
    const std::string dir = directory_of(path);
    path = without_trailing_slashes(link.front() == '/' ? link
                                                        : (dir == "/" ? "" : dir) + "/" + link);
  }
  return path;
}

bool is_control(std::uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

}  // namespace

bool write_output_files(const std::vector<OutputFile>& files, std::string& failed,
                        std::string& error) {
  if (files.size() > kMaxTemporaries) {
    failed = files[kMaxTemporaries].path;
    error = std::strerror(EMFILE);
    return false;
  }
  std::vector<Plan> plans(files.size());
  std::size_t at = 0;
  int err = 0;
  const auto give_up = [&](std::size_t i, const std::string& why) {
    for (Plan& p : plans) {
      if (p.slot >= 0) forget_temporary(static_cast<std::size_t>(p.slot), true);
      p.slot = -1;
    }
    failed = files[i].path;
    error = why;
    return false;
  };

  for (at = 0; at < files.size(); ++at) {
    if (!plan_output(files[at].path, plans[at], error)) return give_up(at, error);
  }
  // Every temporary file first, then the files written in place, and only
  // then the renames: a failure on the way replaces nothing.
  for (at = 0; at < files.size(); ++at) {
    if (plans[at].replace && (err = write_temporary(plans[at], at, files[at].text)) != 0) {
      return give_up(at, std::strerror(err));
    }
  }
  for (at = 0; at < files.size(); ++at) {
    if (!plans[at].replace && (err = write_in_place(plans[at].target, files[at].text)) != 0) {
      return give_up(at, std::strerror(err));
    }
  }
  for (at = 0; at < files.size(); ++at) {
    Plan& p = plans[at];
    if (!p.replace) continue;
    if (!platform::replace_with_temporary(static_cast<std::size_t>(p.slot), p.target)) {
      return give_up(at, std::strerror(errno));
    }
    forget_temporary(static_cast<std::size_t>(p.slot), false);
    p.slot = -1;
  }
  return true;
}

bool same_target(const std::string& a, const std::string& b) {
  platform::FileIdentity sa, sb;
  const bool a_exists = platform::file_identity(a, sa);
  const bool b_exists = platform::file_identity(b, sb);
  if (a_exists || b_exists) {
    return a_exists && b_exists && sa.device == sb.device && sa.inode == sb.inode;
  }
  const std::string ta = final_target(without_trailing_slashes(a));
  const std::string tb = final_target(without_trailing_slashes(b));
  return name_of(ta) == name_of(tb) && platform::file_identity(directory_of(ta), sa) &&
         platform::file_identity(directory_of(tb), sb) && sa.device == sb.device &&
         sa.inode == sb.inode;
}

void remove_temporaries_on_stop() { platform::remove_temporaries_on_stop(); }

std::string display_name(const std::string& path) {
  std::string shown;
  std::uint32_t cp = 0;
  bool utf8 = true;
  for (std::size_t i = 0, len = 0; i < path.size() && utf8; i += len) {
    len = utf8_sequence(path, i, cp);
    utf8 = len > 0;
  }
  if (utf8) {
    for (std::size_t i = 0, len = 0; i < path.size(); i += len) {
      len = utf8_sequence(path, i, cp);
      if (is_control(cp)) {
        shown += '?';
      } else {
        shown.append(path, i, len);
      }
    }
    return shown;
  }
  for (char c : path) {
    if (is_control(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80) {
      shown += '?';
    } else {
      append_cp850_as_utf8(shown, std::string_view(&c, 1));
    }
  }
  return shown;
}

}  // namespace curvas
