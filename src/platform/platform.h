// Every call the two programs make to the operating system: files by
// descriptor, the standard streams, the stop signals and the temporary files
// of the companion. The rest of the program sees only these plain types.
//
// Failures. Every call that can fail says why in what it returns, and no
// caller reads errno: a call that yields something returns a Result (what
// it yields, or the reason it failed); a call that only acts returns the
// reason itself, 0 when it was done. A reason is an errno number (EISDIR,
// EEXIST, EACCES, ENOENT, EMFILE, EPIPE, ENOSPC, EIO...): the system's own
// on POSIX, the nearest one on Windows, so that strerror() words it either
// way. The layers above keep a failure's reason in their own state (a
// file's error, a stream's error, write_all's return) and report it later,
// often after more calls (a close after a failed write): handed back, the
// reason goes straight there, and no later call can overwrite it on the
// way. An interruption is never a reason: a stop that cuts a call short
// comes back through the call's `on_stop`, and the call is made again.
//
// Names come in two kinds. The dialogue's files are named in code page 850,
// its character set (`open_file`, `is_plain_file_name`); the companion's
// names are what its command line gave (`command_line_arguments`). On POSIX
// both are the bytes as they are; on Windows each becomes the UTF-16 name
// of the same characters. How a path is spelled is in platform/path.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What a call that yields something returns: `value` when `error` is 0,
// otherwise the reason it failed (an errno number).
template <typename T>
struct Result {
  T value{};
  int error = 0;
  bool ok() const { return error == 0; }
};

inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// The program's arguments after its name: on Windows the command line's
// characters in UTF-8, elsewhere argv as it is.
std::vector<std::string> command_line_arguments(int argc, char** argv);

// ---- Names ----

// True when the dialogue may create `name` (code page 850) in the current
// directory: no separator, nothing the system cannot hold in a name (on
// Windows also `: * ? " < > |`, control characters and the device names
// such as CON, NUL or COM1, which would leave the folder or open a device).
bool is_plain_file_name(std::string_view name);

// The name the dialogue opens for a code page 850 name text. Where names
// are bytes (POSIX): in UTF-8 when the text was typed at a UTF-8 terminal,
// so that a file manager shows what the user typed, otherwise the bytes as
// they came. Where names are characters (Windows: UTF-16, made from the
// code page 850 text when the file is opened): the text itself, however it
// came.
std::string dialogue_file_name(std::string_view cp850_name, bool typed_utf8);

// ---- Files by descriptor ----

// How the dialogue's named files are opened.
enum class OpenMode {
  read_write,
  read_only,
  write_only,
  create_new,  // write-only, made by this call (fails with EEXIST if there)
};

struct OpenedFile {
  int fd = -1;
  bool regular = true;  // a regular file (taken as one when that cannot be known)
};

// Opens `name` (code page 850) with `mode`, refusing directories (EISDIR).
Result<OpenedFile> open_file(const std::string& name, OpenMode mode);

// Opens `path` for reading only.
Result<int> open_for_reading(const std::string& path);

// Opens a device, FIFO or socket for writing as it is, without waiting for
// a reader of a FIFO (which fails at once instead) and without making it
// the controlling terminal. The descriptor then blocks as usual.
Result<int> open_for_writing_in_place(const std::string& path);

// The size of an open regular file; anything else has none (EINVAL).
Result<std::uint64_t> regular_file_size(int fd);

// One read or write: the bytes moved. A call that a stop cuts short before
// it moved anything (a signal, a console event) is not an outcome:
// `on_stop`, when given, is called (it may throw to end the run) and the
// call is made again, so no caller ever sees an interruption.
Result<std::size_t> read_some(int fd, char* buf, std::size_t size, void (*on_stop)() = nullptr);
Result<std::size_t> write_some(int fd, const char* bytes, std::size_t size,
                               void (*on_stop)() = nullptr);

// Moves to byte `at`; yields it.
Result<std::int64_t> seek_to(int fd, std::int64_t at);
// The current position.
Result<std::int64_t> current_position(int fd);
// Cuts the file at `length` bytes; the position stays where it was.
int cut_file(int fd, std::int64_t length);
int close_descriptor(int fd);

bool is_terminal(int fd);

// The name of the null device: "/dev/null", or "NUL" on Windows.
std::string_view null_device_name();

// Opens the null device on each closed standard descriptor (0 to 2).
int open_closed_standard_descriptors();

// ---- The dialogue's stop signals ----

enum class Stop { none, interrupt, hangup, terminate };

// Installs the interrupt, termination and hang-up handlers (an interrupt or
// hang-up ignored at start stays ignored) and ignores a broken pipe. The
// handlers only note the first signal and wake a wait_for_input().
void install_stop_handlers();

// The first stop signal that has arrived, or Stop::none.
Stop arrived_stop();

// True when `fd` has input (or its end, or an error) to read right now.
bool has_input_now(int fd);

// Waits until `fd` has input, its end or an error. `act` runs before each
// wait and after each wake-up (it may throw to end the wait); a wake-up by
// a stop handler alone waits again.
void wait_for_input(int fd, void (*act)());

// ---- Names on disk (the companion's output files) ----

enum class FileKind { regular, directory, symbolic_link, other };

// The kind of `path` itself (lstat) or of what it leads to (stat).
Result<FileKind> link_kind(const std::string& path);
Result<FileKind> file_kind(const std::string& path);

// The absolute name of `path` with every link resolved.
Result<std::string> real_path(const std::string& path);

// The text of the symbolic link `path`: EINVAL when `path` is no link or
// its text cannot be read whole.
Result<std::string> symbolic_link_text(const std::string& path);

// What makes a file that file, whatever its names.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};
// Links followed; fails when `path` names nothing.
Result<FileIdentity> file_identity(const std::string& path);

// ---- The companion's temporary files ----

// Slots for temporary files alive at once.
inline constexpr std::size_t kTemporarySlots = 4;

// Makes a new file named after `pattern` (ending in XXXXXX) in slot `slot`,
// readable as any file the user creates, and yields its descriptor. A
// stop signal removes the file until it is forgotten.
Result<int> create_temporary(std::size_t slot, const std::string& pattern);

// Renames the slot's file to `target`, replacing what was there.
int replace_with_temporary(std::size_t slot, const std::string& target);

// Stops minding the slot's file, first removing it when `remove`.
void forget_temporary(std::size_t slot, bool remove);

// Installs interrupt, termination and hang-up handlers (those ignored stay
// ignored) that remove the live temporary files and then end the process
// as the signal would have.
void remove_temporaries_on_stop();

}  // namespace platform
