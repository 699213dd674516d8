/*
 * The POSIX side of the platform layer: each call is one or a few system calls, and a failure
 * hands back errno, read by failed() or reason() right after the failing call so that nothing
 * overwrites it first. Two groups of shared state live here. The dialogue's handler notes the
 * first stop signal in arrived_signal and writes a byte to a non-blocking pipe, which
 * wait_for_input polls beside the input. The companion's slots hold temporary names and live flags
 * that its own handler unlinks before re-raising the signal.
 */
#include "platform/platform.h"
#include "platform/path.h"

#include "charset/cp850.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace platform {

namespace {

int open_flags(OpenMode mode) {
  switch (mode) {
    case OpenMode::read_write:
      return O_RDWR;
    case OpenMode::read_only:
      return O_RDONLY;
    case OpenMode::write_only:
      return O_WRONLY;
    case OpenMode::create_new:
      return O_WRONLY | O_CREAT | O_EXCL;
  }
  // Reached only by a value outside the enumeration; it opens for reading alone.
  return O_RDONLY;
}

// The reason of the call that just failed.
template <typename T>
Result<T> failed() {
  return {T{}, errno};
}

int reason(bool done) { return done ? 0 : errno; }

FileKind kind_of(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return FileKind::regular;
  if (S_ISDIR(st.st_mode)) return FileKind::directory;
  if (S_ISLNK(st.st_mode)) return FileKind::symbolic_link;
  return FileKind::other;
}

}  // namespace

std::vector<std::string> command_line_arguments(int argc, char** argv) {
  // argv[0] is the program's name and is skipped; with no arguments the list is empty.
  if (argc <= 1) return {};
  return std::vector<std::string>(argv + 1, argv + argc);
}

// On POSIX only '/' is refused, so an empty name passes here too.
bool is_plain_file_name(std::string_view name) { return name.find('/') == std::string_view::npos; }

std::string dialogue_file_name(std::string_view cp850_name, bool typed_utf8) {
  return typed_utf8 ? cp850_as_utf8(cp850_name) : std::string(cp850_name);
}

std::string_view null_device_name() { return "/dev/null"; }

PathSyntax native_path_syntax() { return PathSyntax::posix; }

Result<OpenedFile> open_file(const std::string& name, OpenMode mode) {
  // The permissions matter only with O_CREAT; the umask then trims 0666.
  const mode_t permissions = mode == OpenMode::create_new ? 0666 : 0;
  const int fd = ::open(name.c_str(), open_flags(mode) | O_CLOEXEC, permissions);
  if (fd < 0) return failed<OpenedFile>();
  struct stat st {};
  // When fstat fails, the file is neither refused as a directory nor marked irregular.
  const bool known = ::fstat(fd, &st) == 0;
  if (known && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return {{}, EISDIR};
  }
  return {{fd, !known || S_ISREG(st.st_mode)}, 0};
}

Result<int> open_for_reading(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failed<int>();
  return {fd, 0};
}

Result<int> open_for_writing_in_place(const std::string& path) {
  // O_NONBLOCK makes the open of a FIFO with no reader fail at once instead of waiting; it is
  // cleared just after, so writes block as usual.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return failed<int>();
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    // Saved before close, which may change errno.
    const int why = errno;
    ::close(fd);
    return {-1, why};
  }
  return {fd, 0};
}

Result<std::uint64_t> regular_file_size(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return failed<std::uint64_t>();
  if (!S_ISREG(st.st_mode)) return {0, EINVAL};
  return {static_cast<std::uint64_t>(st.st_size), 0};
}

Result<std::size_t> read_some(int fd, char* buf, std::size_t size, void (*on_stop)()) {
  for (;;) {
    const ssize_t n = ::read(fd, buf, size);
    if (n >= 0) return {static_cast<std::size_t>(n), 0};
    // An EINTR is no outcome: on_stop runs, and may throw, and then the same read is made again.
    if (errno != EINTR) return failed<std::size_t>();
    if (on_stop != nullptr) on_stop();
  }
}

Result<std::size_t> write_some(int fd, const char* bytes, std::size_t size, void (*on_stop)()) {
  for (;;) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n >= 0) return {static_cast<std::size_t>(n), 0};
    if (errno != EINTR) return failed<std::size_t>();
    if (on_stop != nullptr) on_stop();
  }
}

Result<std::int64_t> seek_to(int fd, std::int64_t at) {
  const off_t to = ::lseek(fd, static_cast<off_t>(at), SEEK_SET);
  if (to < 0) return failed<std::int64_t>();
  return {to, 0};
}

Result<std::int64_t> current_position(int fd) {
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  if (at < 0) return failed<std::int64_t>();
  return {at, 0};
}

int cut_file(int fd, std::int64_t length) {
  return reason(::ftruncate(fd, static_cast<off_t>(length)) == 0);
}

int close_descriptor(int fd) { return reason(::close(fd) == 0); }

bool is_terminal(int fd) { return ::isatty(fd) == 1; }

int open_closed_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    // A descriptor counts as closed only when fcntl fails with EBADF; any other failure leaves it
    // alone.
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lower descriptors are open by now, so this one is the lowest free.
    int got = ::open("/dev/null", O_RDWR);
    if (got < 0) return errno;
    // Should the system give another number, dup2 puts the null device on `fd` and the extra
    // descriptor is closed.
    if (got != fd) {
      ::dup2(got, fd);
      ::close(got);
    }
  }
  return 0;
}

// ---- The dialogue's stop signals ----

namespace {

// Only the first signal is kept; later ones still wake a wait.
volatile std::sig_atomic_t arrived_signal = 0;
int wake_pipe[2] = {-1, -1};

extern "C" void note_signal(int sig) {
  // The handler's write may change errno under the code it interrupted, so errno is put back.
  int saved = errno;
  if (arrived_signal == 0) arrived_signal = sig;
  if (wake_pipe[1] >= 0) {
    char c = 1;
    // The pipe is non-blocking, so when it is full the byte is dropped rather than the handler
    // blocking, and the bytes already waiting still wake the poll.
    ssize_t ignored = ::write(wake_pipe[1], &c, 1);
    (void)ignored;
  }
  errno = saved;
}

}  // namespace

void install_stop_handlers() {
  // Without a pipe both ends stay -1: the handler skips its write and wait_for_input polls the
  // input alone.
  if (::pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;
  // A broken console pipe must not kill the run before its files are closed.
  std::signal(SIGPIPE, SIG_IGN);

  struct sigaction act {};
  act.sa_handler = note_signal;
  sigemptyset(&act.sa_mask);
  act.sa_flags = 0;  // no SA_RESTART: a blocked read or write returns EINTR

  for (int sig : {SIGINT, SIGHUP}) {
    struct sigaction old {};
    // SIGINT and SIGHUP keep an ignored disposition; SIGTERM is always taken.
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler != SIG_IGN) {
      ::sigaction(sig, &act, nullptr);
    }
  }
  ::sigaction(SIGTERM, &act, nullptr);
}

Stop arrived_stop() {
  const int sig = arrived_signal;
  if (sig == 0) return Stop::none;
  // Only the three installed signals are ever noted, so any other than SIGINT and SIGHUP is
  // SIGTERM.
  return sig == SIGINT ? Stop::interrupt : sig == SIGHUP ? Stop::hangup : Stop::terminate;
}

bool has_input_now(int fd) {
  pollfd p = {fd, POLLIN, 0};
  // Any revents bit counts, so POLLHUP and POLLERR also report input now.
  return ::poll(&p, 1, 0) > 0 && p.revents != 0;
}

void wait_for_input(int fd, void (*act)()) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
  nfds_t n = fds[1].fd >= 0 ? 2 : 1;
  for (;;) {
    act();
    // A timeout of -1 waits with no limit.
    int r = ::poll(fds, n, -1);
    if (r < 0 && errno == EINTR) continue;
    // A signal handled while poll was returning its result (the input
    // ended at the same moment) wins over that result.
    act();
    // A wake-up by the pipe alone, with no input event, waits again after act has seen the stop.
    if (n == 2 && fds[1].revents != 0 && fds[0].revents == 0) continue;
    return;  // input ready, end of input, or an error read() will report
  }
}

// ---- Names on disk ----

Result<FileKind> link_kind(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return failed<FileKind>();
  return {kind_of(st), 0};
}

Result<FileKind> file_kind(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return failed<FileKind>();
  return {kind_of(st), 0};
}

Result<std::string> real_path(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return failed<std::string>();
  // The string copies the text before the buffer from realpath is freed.
  Result<std::string> real{resolved, 0};
  std::free(resolved);
  return real;
}

Result<std::string> symbolic_link_text(const std::string& path) {
  char to[PATH_MAX];
  const ssize_t n = ::readlink(path.c_str(), to, sizeof to);
  if (n < 0) return failed<std::string>();
  // A length of the full buffer may be a cut text, so it is EINVAL rather than a partial name.
  if (n == 0 || static_cast<std::size_t>(n) >= sizeof to) return {{}, EINVAL};
  return {std::string(to, static_cast<std::size_t>(n)), 0};
}

Result<FileIdentity> file_identity(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return failed<FileIdentity>();
  return {{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)}, 0};
}

// ---- The companion's temporary files ----

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The temporary files in being, for the stop-signal handler: a slot's name
// counts only while its flag is set, and both change only with the stop
// signals blocked.
char g_temporary[kTemporarySlots][PATH_MAX];
// The handler reads these flags, so they are sig_atomic_t and volatile.
volatile sig_atomic_t g_temporary_live[kTemporarySlots];

// Each live slot's file is unlinked; the signal is then reset to its default action and raised
// again, staying pending while the handler runs and ending the process once the handler returns.
void remove_temporaries_and_stop(int sig) {
  for (std::size_t i = 0; i < kTemporarySlots; ++i) {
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
  // Blocks all three stop signals and keeps the old mask, which the destructor puts back.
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

}  // namespace

Result<int> create_temporary(std::size_t slot, const std::string& pattern) {
  // The pattern and its terminating NUL must fit a slot's PATH_MAX buffer.
  if (pattern.size() >= PATH_MAX) return {-1, ENAMETOOLONG};
  int fd = -1;
  int why = 0;
  {
    // A stop signal between the file's creation and its slot marked live
    // would leave it behind.
    const StopSignalsHeld held;
    // Copied with its NUL; mkostemp replaces the XXXXXX in place, so the slot then holds the
    // file's real name.
    std::memcpy(g_temporary[slot], pattern.c_str(), pattern.size() + 1);
    fd = ::mkostemp(g_temporary[slot], O_CLOEXEC);
    if (fd < 0) {
      why = errno;
    } else {
      g_temporary_live[slot] = 1;
    }
  }
  if (fd < 0) return {-1, why};
  // mkstemp makes the file private; a report is as readable as any file
  // the user creates.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  return {fd, 0};
}

int replace_with_temporary(std::size_t slot, const std::string& target) {
  // The slot stays marked live after the rename; only forget_temporary clears it.
  return reason(::rename(g_temporary[slot], target.c_str()) == 0);
}

void forget_temporary(std::size_t slot, bool remove) {
  const StopSignalsHeld held;
  // The flag and the name change with the stop signals held, so the handler never sees a half-made
  // change.
  if (g_temporary_live[slot] && remove) ::unlink(g_temporary[slot]);
  g_temporary_live[slot] = 0;
}

void remove_temporaries_on_stop() {
  for (int sig : kStopSignals) {
    struct sigaction before {};
    // A signal that is ignored, or whose disposition cannot be read, is left as it was.
    if (::sigaction(sig, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    struct sigaction handler {};
    handler.sa_handler = remove_temporaries_and_stop;
    sigemptyset(&handler.sa_mask);
    // All three stop signals are blocked while the handler runs, so a second one cannot interrupt
    // the removal.
    for (int other : kStopSignals) sigaddset(&handler.sa_mask, other);
    // SA_RESTART here, unlike the dialogue's handlers: the companion's calls resume after a signal
    // that does not end the run.
    handler.sa_flags = SA_RESTART;
    ::sigaction(sig, &handler, nullptr);
  }
}

}  // namespace platform
