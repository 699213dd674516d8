#include "curvas/output_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "charset/cp850.h"
#include "charset/utf8.h"
#include "platform/path.h"
#include "platform/platform.h"
#include "report/wording.h"
#include "textio/write_all.h"

namespace curvas {

namespace {

constexpr std::size_t kMaxTemporaries = platform::kTemporarySlots;

void forget_temporary(std::size_t slot, bool remove) { platform::forget_temporary(slot, remove); }

// How one file is written.
struct Plan {
  std::string target;    // the file that gets the text (a link's target)
  bool replace = false;  // through a temporary file renamed over `target`
  int slot = -1;         // the temporary file's slot, while it exists
};

bool plan_output(const std::string& path, Plan& plan, std::string& error) {
  plan.target = path;
  platform::Result<platform::FileKind> kind = platform::link_kind(path);
  if (!kind.ok()) {
    if (kind.error != ENOENT) {
      error = std::strerror(kind.error);
      return false;
    }
    plan.replace = true;  // a new name (a missing directory shows when it is made)
    return true;
  }
  if (kind.value == platform::FileKind::symbolic_link) {
    kind = platform::file_kind(path);
    if (!kind.ok()) {
      error = kind.error == ENOENT ? dangling_link_text() : std::strerror(kind.error);
      return false;
    }
    // A device or FIFO is opened through the link itself, which also works
    // for the links of /proc/self/fd that name no path.
    if (kind.value == platform::FileKind::regular) {
      const platform::Result<std::string> real = platform::real_path(path);
      if (!real.ok()) {
        error = std::strerror(real.error);
        return false;
      }
      plan.target = real.value;
    }
  }
  if (kind.value == platform::FileKind::directory) {
    error = std::strerror(EISDIR);
    return false;
  }
  plan.replace = kind.value == platform::FileKind::regular;
  return true;
}

int write_and_close(int fd, const std::string& text) {
  const int failed = write_all(fd, text);
  const int not_closed = platform::close_descriptor(fd);
  return failed != 0 ? failed : not_closed;
}

// A new file `.calcaixa-curvas-XXXXXX` beside the target, holding `text`.
int write_temporary(Plan& plan, std::size_t slot, const std::string& text) {
  const std::string pattern = platform::path_beside(plan.target, ".calcaixa-curvas-XXXXXX");
  const platform::Result<int> fd = platform::create_temporary(slot, pattern);
  if (!fd.ok()) return fd.error;
  plan.slot = static_cast<int>(slot);
  return write_and_close(fd.value, text);
}

// A device, FIFO or socket, written as it is. Opened without waiting, so
// that a FIFO nobody reads fails at once instead of hanging.
int write_in_place(const std::string& path, const std::string& text) {
  const platform::Result<int> fd = platform::open_for_writing_in_place(path);
  if (!fd.ok()) return fd.error;
  return write_and_close(fd.value, text);
}

// The name a path ends at, without the separators that end it, when a
// symbolic link in its last component is followed, even to a file that
// does not exist (yet).
std::string final_target(std::string path) {
  path = platform::without_trailing_separators(path);
  for (int hops = 0; hops < 40; ++hops) {
    const platform::Result<std::string> link = platform::symbolic_link_text(path);
    if (!link.ok()) break;
    const std::string folder = platform::split_path(path).folder;
    path = platform::without_trailing_separators(platform::resolve_path(folder, link.value));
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
    err = platform::replace_with_temporary(static_cast<std::size_t>(p.slot), p.target);
    if (err != 0) return give_up(at, std::strerror(err));
    forget_temporary(static_cast<std::size_t>(p.slot), false);
    p.slot = -1;
  }
  return true;
}

bool same_target(const std::string& a, const std::string& b) {
  const auto same_file = [](const platform::Result<platform::FileIdentity>& x,
                            const platform::Result<platform::FileIdentity>& y) {
    return x.ok() && y.ok() && x.value.device == y.value.device && x.value.inode == y.value.inode;
  };
  const platform::Result<platform::FileIdentity> ia = platform::file_identity(a);
  const platform::Result<platform::FileIdentity> ib = platform::file_identity(b);
  if (ia.ok() || ib.ok()) return same_file(ia, ib);
  const platform::PathParts ta = platform::split_path(final_target(a));
  const platform::PathParts tb = platform::split_path(final_target(b));
  return ta.name == tb.name && same_file(platform::file_identity(ta.folder),
                                         platform::file_identity(tb.folder));
}

void remove_temporaries_on_stop() { platform::remove_temporaries_on_stop(); }

std::string display_name(const std::string& path) {
  std::string shown;
  std::uint32_t cp = 0;
  if (is_utf8(path)) {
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

int put_text(int fd, const std::string& text) { return write_all(fd, text); }

}  // namespace curvas
