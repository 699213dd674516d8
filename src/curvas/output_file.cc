#include "curvas/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "textio/cp850.h"
#include "textio/write_all.h"

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t kMaxTemporaries = 4;
const char* const kDanglingLink = "link simbólico para um arquivo que não existe";

// The temporary files in being, for the stop-signal handler: a slot's name
// counts only while its flag is set, and both change only with the stop
// signals blocked.
char g_temporary[kMaxTemporaries][PATH_MAX];
volatile sig_atomic_t g_temporary_live[kMaxTemporaries];

void remove_temporaries_and_stop(int sig) {
  for (std::size_t i = 0; i < kMaxTemporaries; ++i) {
    if (g_temporary_live[i]) ::unlink(g_temporary[i]);
  }
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  ::sigaction(sig, &plain, nullptr);
  // Delivered, now with the default action, when the handler returns.
  ::raise(sig);
}

// The stop signals are held back while it lives.
struct StopSignalsHeld {
  sigset_t before;
  StopSignalsHeld() {
    sigset_t stop;
    sigemptyset(&stop);
    for (int sig : kStopSignals) sigaddset(&stop, sig);
    ::sigprocmask(SIG_BLOCK, &stop, &before);
  }
  ~StopSignalsHeld() { ::sigprocmask(SIG_SETMASK, &before, nullptr); }
  StopSignalsHeld(const StopSignalsHeld&) = delete;
  StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;
};

void forget_temporary(std::size_t slot, bool remove) {
  const StopSignalsHeld held;
  if (g_temporary_live[slot] && remove) ::unlink(g_temporary[slot]);
  g_temporary_live[slot] = 0;
}

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string without_trailing_slashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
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
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) {
      error = std::strerror(errno);
      return false;
    }
    plan.replace = true;  // a new name (a missing directory shows when it is made)
    return true;
  }
  if (S_ISLNK(st.st_mode)) {
    if (::stat(path.c_str(), &st) != 0) {
      error = errno == ENOENT ? kDanglingLink : std::strerror(errno);
      return false;
    }
    // A device or FIFO is opened through the link itself, which also works
    // for the links of /proc/self/fd that name no path.
    if (S_ISREG(st.st_mode)) {
      char* real = ::realpath(path.c_str(), nullptr);
      if (real == nullptr) {
        error = std::strerror(errno);
        return false;
      }
      plan.target = real;
      std::free(real);
    }
  }
  if (S_ISDIR(st.st_mode)) {
    error = std::strerror(EISDIR);
    return false;
  }
  plan.replace = S_ISREG(st.st_mode);
  return true;
}

int write_and_close(int fd, const std::string& text) {
  const int failed = write_all(fd, text);
  if (::close(fd) != 0 && failed == 0) return errno;
  return failed;
}

// A new file `.calcaixa-curvas-XXXXXX` beside the target, holding `text`.
int write_temporary(Plan& plan, std::size_t slot, const std::string& text) {
  const std::string dir = directory_of(plan.target);
  const std::string pattern = (dir == "/" ? "" : dir) + "/.calcaixa-curvas-XXXXXX";
  if (pattern.size() >= PATH_MAX) return ENAMETOOLONG;
  int fd = -1;
  {
    // A stop signal between the file's creation and its slot marked live
    // would leave it behind.
    const StopSignalsHeld held;
    std::memcpy(g_temporary[slot], pattern.c_str(), pattern.size() + 1);
    fd = ::mkostemp(g_temporary[slot], O_CLOEXEC);
    if (fd < 0) return errno;
    g_temporary_live[slot] = 1;
  }
  plan.slot = static_cast<int>(slot);
  // mkstemp makes the file private; a report is as readable as any file
  // the user creates.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  return write_and_close(fd, text);
}

// A device, FIFO or socket, written as it is. Opened without waiting, so
// that a FIFO nobody reads fails at once instead of hanging.
int write_in_place(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    const int failed = errno;
    ::close(fd);
    return failed;
  }
  return write_and_close(fd, text);
}

// The name a path ends at when a symbolic link in its last component is
// followed, even to a file that does not exist (yet).
std::string final_target(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    char to[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), to, sizeof to);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof to) break;
    const std::string link(to, static_cast<std::size_t>(n));
    const std::string dir = directory_of(path);
    path = without_trailing_slashes(link.front() == '/' ? link
                                                        : (dir == "/" ? "" : dir) + "/" + link);
  }
  return path;
}

// The length of the UTF-8 sequence at `s[i]` and its code point; 0 when
// there is none (a stray byte, an overlong form, a surrogate, past U+10FFFF).
std::size_t utf8_sequence(std::string_view s, std::size_t i, std::uint32_t& cp) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  std::size_t len = 0;
  std::uint32_t min = 0;
  if (b < 0x80) {
    cp = b;
    return 1;
  } else if ((b & 0xE0) == 0xC0) {
    len = 2, cp = b & 0x1F, min = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    len = 3, cp = b & 0x0F, min = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    len = 4, cp = b & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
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
    if (::rename(g_temporary[p.slot], p.target.c_str()) != 0) {
      return give_up(at, std::strerror(errno));
    }
    forget_temporary(static_cast<std::size_t>(p.slot), false);
    p.slot = -1;
  }
  return true;
}

bool same_target(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  const bool a_exists = ::stat(a.c_str(), &sa) == 0;
  const bool b_exists = ::stat(b.c_str(), &sb) == 0;
  if (a_exists || b_exists) {
    return a_exists && b_exists && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  }
  const std::string ta = final_target(without_trailing_slashes(a));
  const std::string tb = final_target(without_trailing_slashes(b));
  return name_of(ta) == name_of(tb) && ::stat(directory_of(ta).c_str(), &sa) == 0 &&
         ::stat(directory_of(tb).c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

void remove_temporaries_on_stop() {
  for (int sig : kStopSignals) {
    struct sigaction before {};
    if (::sigaction(sig, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    struct sigaction handler {};
    handler.sa_handler = remove_temporaries_and_stop;
    sigemptyset(&handler.sa_mask);
    for (int other : kStopSignals) sigaddset(&handler.sa_mask, other);
    handler.sa_flags = SA_RESTART;
    ::sigaction(sig, &handler, nullptr);
  }
}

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
