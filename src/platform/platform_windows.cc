#include "platform/platform.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <cstring>

#include "charset/cp850.h"
#include "charset/utf8.h"
#include "platform/console_events.h"
#include "platform/path.h"

namespace platform {

// The console events' numbers, as console_events.h spells them, are the
// system's.
static_assert(kConsoleCtrlC == CTRL_C_EVENT);
static_assert(kConsoleCtrlBreak == CTRL_BREAK_EVENT);
static_assert(kConsoleClose == CTRL_CLOSE_EVENT);
static_assert(kConsoleLogoff == CTRL_LOGOFF_EVENT);
static_assert(kConsoleShutdown == CTRL_SHUTDOWN_EVENT);

namespace {

// ---- Handles behind the descriptors ----
//
// The program speaks of files by small numbers as on POSIX; here they name
// the system's handles directly, with no C library stream (and so no text
// mode) in between. 0 to 2 are the standard handles.

constexpr int kMaxDescriptors = 64;
HANDLE g_handles[kMaxDescriptors];

DWORD standard_id(int fd) {
  return fd == kStandardInput ? STD_INPUT_HANDLE
         : fd == kStandardOutput ? STD_OUTPUT_HANDLE
                                 : STD_ERROR_HANDLE;
}

HANDLE handle_of(int fd) {
  if (fd >= 0 && fd <= 2) return ::GetStdHandle(standard_id(fd));
  if (fd < 0 || fd >= kMaxDescriptors || g_handles[fd] == nullptr) return INVALID_HANDLE_VALUE;
  return g_handles[fd];
}

// The descriptor of a newly opened handle; EMFILE when none is free.
Result<int> attach(HANDLE h) {
  for (int fd = 3; fd < kMaxDescriptors; ++fd) {
    if (g_handles[fd] == nullptr) {
      g_handles[fd] = h;
      return {fd, 0};
    }
  }
  ::CloseHandle(h);
  return {-1, EMFILE};
}

// The errno number nearest to a system error.
int reason_of(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return EPIPE;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_NEGATIVE_SEEK:
    case ERROR_INVALID_PARAMETER:
      return EINVAL;
    case ERROR_INVALID_FUNCTION:
      return ESPIPE;
    case ERROR_OPERATION_ABORTED:
      return EINTR;
    default:
      return EIO;
  }
}

// The reason of the system call that just failed.
int last_reason() { return reason_of(::GetLastError()); }

template <typename T>
Result<T> failed() {
  return {T{}, last_reason()};
}

std::wstring wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

std::u16string utf16(const wchar_t* text, std::size_t size) {
  return std::u16string(text, text + size);
}

// The companion's names are the command line's characters, in UTF-8.
std::wstring wide_name(const std::string& path) { return wide(utf16_of_utf8(path)); }

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool is_console(HANDLE h) {
  DWORD mode = 0;
  return h != INVALID_HANDLE_VALUE && h != nullptr && ::GetConsoleMode(h, &mode) != 0;
}

bool is_directory(const std::wstring& name) {
  const DWORD attrs = ::GetFileAttributesW(name.c_str());
  return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Opens whatever `name` is (a folder too) for asking about it.
HANDLE open_for_query(const std::wstring& name) {
  return ::CreateFileW(name.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

// A device name, which Windows takes before or without an extension and
// with trailing blanks or dots: "NUL", "nul.rtf", "COM1   .rtf".
bool is_device_name(std::string_view name) {
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && (base.back() == ' ' || base.back() == '.')) base.remove_suffix(1);
  for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (equal_ignoring_case(base, device)) return true;
  }
  if (base.size() == 4) {
    const std::string_view stem = base.substr(0, 3);
    const unsigned char digit = static_cast<unsigned char>(base[3]);
    // COM1 to COM9 and LPT1 to LPT9, and the superscript ones, 0xFB (¹),
    // 0xFD (²) and 0xFC (³) in code page 850.
    const bool numbered = (digit >= '1' && digit <= '9') || digit == 0xFB || digit == 0xFD ||
                          digit == 0xFC;
    if (numbered && (equal_ignoring_case(stem, "COM") || equal_ignoring_case(stem, "LPT"))) {
      return true;
    }
  }
  return false;
}

// ---- The keyboard's reader ----
//
// A read of a pipe or a console cannot be woken by anything but its data,
// so it runs on a thread of its own, one read per request, while the run
// waits for either the read or a stop. A stop then ends the run at once and
// the read is left behind with the process.

struct KeyboardReader {
  HANDLE thread = nullptr;
  HANDLE request = nullptr;  // auto-reset: the run asks for one read
  HANDLE done = nullptr;     // auto-reset: the read has finished
  bool console = false;
  bool console_shows = false;  // standard output is a console too
  // Filled by the reader thread between a request and its done.
  std::string got;
  bool ended = false;
  DWORD error = 0;
  bool end_after = false;  // a Ctrl-Z was typed after some text
  // The run's side.
  bool outstanding = false;
  std::string buffered;
  std::size_t taken = 0;
  bool at_end = false;
  int failed = 0;
};

KeyboardReader g_keyboard;
HANDLE g_wake = nullptr;  // auto-reset: set by a stop
volatile LONG g_stop = 0;

// One line typed at the console, as UTF-8. A Ctrl-Z at the start of the
// text ends the input, as it does for the C library's console reads.
void read_console_once(KeyboardReader& k, HANDLE h) {
  if (k.end_after) {
    k.end_after = false;
    k.ended = true;
    return;
  }
  wchar_t text[4096];
  for (;;) {
    DWORD count = 0;
    if (!::ReadConsoleW(h, text, 4096, &count, nullptr)) {
      if (::GetLastError() == ERROR_OPERATION_ABORTED) continue;  // Ctrl-C: the run is told
      k.error = ::GetLastError();
      return;
    }
    if (count == 0) {
      ::Sleep(10);
      continue;
    }
    std::size_t kept = 0;
    while (kept < count && text[kept] != 0x1A) ++kept;
    k.got = utf8_of_utf16(utf16(text, kept));
    // The dialogue decodes typed UTF-8 only when it also shows UTF-8, on a
    // console; otherwise it takes the bytes as code page 850, so they come
    // in that code page here ('?' for a character it lacks).
    if (!k.console_shows) {
      std::string bytes;
      for (std::size_t i = 0, len = 0; i < k.got.size(); i += len) {
        std::uint32_t cp = 0;
        len = utf8_sequence(k.got, i, cp);
        bytes.push_back(static_cast<char>(cp850_byte(cp)));
      }
      k.got = std::move(bytes);
    }
    if (kept < count) {
      if (kept == 0) k.ended = true;
      else k.end_after = true;
    }
    return;
  }
}

DWORD WINAPI keyboard_thread(void*) {
  KeyboardReader& k = g_keyboard;
  const HANDLE h = ::GetStdHandle(STD_INPUT_HANDLE);
  std::string chunk(65536, '\0');
  for (;;) {
    ::WaitForSingleObject(k.request, INFINITE);
    k.got.clear();
    k.ended = false;
    k.error = 0;
    if (k.console) {
      read_console_once(k, h);
    } else {
      DWORD count = 0;
      if (!::ReadFile(h, chunk.data(), static_cast<DWORD>(chunk.size()), &count, nullptr)) {
        const DWORD e = ::GetLastError();
        if (e == ERROR_BROKEN_PIPE || e == ERROR_HANDLE_EOF) k.ended = true;
        else k.error = e;
      } else if (count == 0) {
        k.ended = true;
      } else {
        k.got.assign(chunk.data(), count);
      }
    }
    ::SetEvent(k.done);
  }
}

// True when standard input is read through the reader thread: a pipe or a
// console. Files and other devices answer at once.
bool keyboard_needs_reader() {
  static int answer = -1;
  if (answer < 0) {
    const HANDLE h = ::GetStdHandle(STD_INPUT_HANDLE);
    answer = is_console(h) || ::GetFileType(h) == FILE_TYPE_PIPE ? 1 : 0;
  }
  return answer == 1;
}

bool start_keyboard_reader() {
  KeyboardReader& k = g_keyboard;
  if (k.thread != nullptr) return true;
  k.console = is_console(::GetStdHandle(STD_INPUT_HANDLE));
  k.console_shows = is_console(::GetStdHandle(STD_OUTPUT_HANDLE));
  k.request = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  k.done = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (k.request == nullptr || k.done == nullptr) return false;
  k.thread = ::CreateThread(nullptr, 0, keyboard_thread, nullptr, 0, nullptr);
  return k.thread != nullptr;
}

// Takes a finished read into the run's buffer.
void collect_read() {
  KeyboardReader& k = g_keyboard;
  k.outstanding = false;
  k.buffered = std::move(k.got);
  k.taken = 0;
  k.at_end = k.ended;
  k.failed = k.error != 0 ? reason_of(k.error) : 0;
}

bool keyboard_has_something() {
  const KeyboardReader& k = g_keyboard;
  return k.taken < k.buffered.size() || k.at_end || k.failed != 0;
}

void ask_for_read() {
  KeyboardReader& k = g_keyboard;
  if (k.outstanding || keyboard_has_something()) return;
  k.outstanding = true;
  ::SetEvent(k.request);
}

// Waits for the outstanding read, or a stop (false).
bool wait_for_read() {
  KeyboardReader& k = g_keyboard;
  HANDLE both[2] = {k.done, g_wake};
  const DWORD n = g_wake != nullptr ? 2 : 1;
  const DWORD r = ::WaitForMultipleObjects(n, both, FALSE, INFINITE);
  if (r == WAIT_OBJECT_0) {
    collect_read();
    return true;
  }
  return false;
}

// One read of the keyboard: what it gave (0 bytes at the end), or nothing
// when a stop came first.
std::optional<Result<std::size_t>> read_keyboard(char* buf, std::size_t size) {
  KeyboardReader& k = g_keyboard;
  if (!start_keyboard_reader()) return failed<std::size_t>();
  if (!keyboard_has_something()) {
    ask_for_read();
    if (!wait_for_read()) return std::nullopt;
  }
  if (k.taken < k.buffered.size()) {
    const std::size_t n = std::min(size, k.buffered.size() - k.taken);
    std::memcpy(buf, k.buffered.data() + k.taken, n);
    k.taken += n;
    return Result<std::size_t>{n, 0};
  }
  // The end or the failure is told once; the next read asks again.
  const int reason = k.failed;
  k.at_end = false;
  k.failed = 0;
  return Result<std::size_t>{0, reason};
}

// ---- The console's text ----
//
// What the program writes to a console is UTF-8; it goes out as UTF-16 so
// that every letter shows whatever the console's code page. A character cut
// between two writes waits for the rest.

std::string g_console_tail[3];

// The bytes at the end of `text` that begin a UTF-8 sequence not yet whole.
std::size_t unfinished_tail(std::string_view text) {
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const unsigned char b = static_cast<unsigned char>(text[text.size() - back]);
    if (utf8_continuation(b)) continue;  // look further back
    const std::size_t need = utf8_sequence_length(b);
    return need > back ? back : 0;
  }
  return 0;
}

Result<std::size_t> write_console(int fd, HANDLE h, const char* bytes, std::size_t size) {
  std::string& tail = g_console_tail[fd];
  std::string text = tail + std::string(bytes, size);
  const std::size_t keep = unfinished_tail(text);
  tail.assign(text, text.size() - keep, keep);
  text.resize(text.size() - keep);
  const std::wstring w = wide(utf16_of_utf8(text));
  std::size_t at = 0;
  while (at < w.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(w.size() - at, 8192));
    if (!::WriteConsoleW(h, w.data() + at, chunk, &written, nullptr)) return failed<std::size_t>();
    if (written == 0) return {0, EIO};
    at += written;
  }
  return {size, 0};
}

}  // namespace

std::vector<std::string> command_line_arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide_args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide_args == nullptr) {
    if (argc <= 1) return {};
    return std::vector<std::string>(argv + 1, argv + argc);
  }
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) {
    args.push_back(utf8_of_utf16(utf16(wide_args[i], std::wcslen(wide_args[i]))));
  }
  ::LocalFree(wide_args);
  return args;
}

bool is_plain_file_name(std::string_view name) {
  for (char c : name) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x20 || std::strchr("/\\:*?\"<>|", c) != nullptr) return false;
  }
  return !is_device_name(name);
}

std::string dialogue_file_name(std::string_view cp850_name, bool) {
  return std::string(cp850_name);
}

std::string_view null_device_name() { return "NUL"; }

PathSyntax native_path_syntax() { return PathSyntax::windows; }

Result<OpenedFile> open_file(const std::string& name, OpenMode mode) {
  const std::wstring w = wide(utf16_of_cp850(name));
  if (is_directory(w)) return {{}, EISDIR};
  DWORD access = GENERIC_READ | GENERIC_WRITE;
  DWORD disposition = OPEN_EXISTING;
  switch (mode) {
    case OpenMode::read_write:
      break;
    case OpenMode::read_only:
      access = GENERIC_READ;
      break;
    case OpenMode::write_only:
      access = GENERIC_WRITE;
      break;
    case OpenMode::create_new:
      access = GENERIC_WRITE;
      disposition = CREATE_NEW;
      break;
  }
  const HANDLE h = ::CreateFileW(w.c_str(), access, kShareAll, nullptr, disposition,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return failed<OpenedFile>();
  const bool regular = ::GetFileType(h) == FILE_TYPE_DISK;
  const Result<int> fd = attach(h);
  return {{fd.value, regular}, fd.error};
}

Result<int> open_for_reading(const std::string& path) {
  const std::wstring w = wide_name(path);
  if (is_directory(w)) return {-1, EISDIR};
  const HANDLE h = ::CreateFileW(w.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return failed<int>();
  return attach(h);
}

Result<int> open_for_writing_in_place(const std::string& path) {
  const HANDLE h = ::CreateFileW(wide_name(path).c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return failed<int>();
  return attach(h);
}

Result<std::uint64_t> regular_file_size(int fd) {
  const HANDLE h = handle_of(fd);
  if (::GetFileType(h) != FILE_TYPE_DISK) return {0, EINVAL};
  LARGE_INTEGER bytes;
  if (!::GetFileSizeEx(h, &bytes)) return failed<std::uint64_t>();
  return {static_cast<std::uint64_t>(bytes.QuadPart), 0};
}

Result<std::size_t> read_some(int fd, char* buf, std::size_t size, void (*on_stop)()) {
  if (fd == kStandardInput && keyboard_needs_reader()) {
    for (;;) {
      if (const auto got = read_keyboard(buf, size)) return *got;
      if (on_stop != nullptr) on_stop();
    }
  }
  const HANDLE h = handle_of(fd);
  DWORD count = 0;
  const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  if (!::ReadFile(h, buf, want, &count, nullptr)) {
    const DWORD e = ::GetLastError();
    if (e == ERROR_BROKEN_PIPE || e == ERROR_HANDLE_EOF) return {0, 0};
    return {0, reason_of(e)};
  }
  return {count, 0};
}

namespace {

Result<std::size_t> write_once(int fd, const char* bytes, std::size_t size) {
  const HANDLE h = handle_of(fd);
  if (fd <= 2 && fd >= 0 && is_console(h)) return write_console(fd, h, bytes, size);
  DWORD written = 0;
  const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  if (!::WriteFile(h, bytes, want, &written, nullptr)) return failed<std::size_t>();
  return {written, 0};
}

}  // namespace

Result<std::size_t> write_some(int fd, const char* bytes, std::size_t size, void (*on_stop)()) {
  for (;;) {
    const Result<std::size_t> n = write_once(fd, bytes, size);
    if (n.error != EINTR) return n;
    if (on_stop != nullptr) on_stop();
  }
}

Result<std::int64_t> seek_to(int fd, std::int64_t at) {
  LARGE_INTEGER to, now;
  to.QuadPart = at;
  if (!::SetFilePointerEx(handle_of(fd), to, &now, FILE_BEGIN)) return failed<std::int64_t>();
  return {now.QuadPart, 0};
}

Result<std::int64_t> current_position(int fd) {
  LARGE_INTEGER zero, now;
  zero.QuadPart = 0;
  if (!::SetFilePointerEx(handle_of(fd), zero, &now, FILE_CURRENT)) return failed<std::int64_t>();
  return {now.QuadPart, 0};
}

int cut_file(int fd, std::int64_t length) {
  const HANDLE h = handle_of(fd);
  LARGE_INTEGER zero, was, to;
  zero.QuadPart = 0;
  to.QuadPart = length;
  if (!::SetFilePointerEx(h, zero, &was, FILE_CURRENT)) return last_reason();
  const bool cut = ::SetFilePointerEx(h, to, nullptr, FILE_BEGIN) && ::SetEndOfFile(h);
  const DWORD why = ::GetLastError();
  ::SetFilePointerEx(h, was, nullptr, FILE_BEGIN);
  return cut ? 0 : reason_of(why);
}

int close_descriptor(int fd) {
  const HANDLE h = handle_of(fd);
  if (h == INVALID_HANDLE_VALUE || h == nullptr) return EBADF;
  if (fd <= 2) ::SetStdHandle(standard_id(fd), nullptr);
  else g_handles[fd] = nullptr;
  return ::CloseHandle(h) ? 0 : last_reason();
}

bool is_terminal(int fd) { return is_console(handle_of(fd)); }

int open_closed_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    const HANDLE h = ::GetStdHandle(standard_id(fd));
    if (h != nullptr && h != INVALID_HANDLE_VALUE) continue;
    const HANDLE null_device = ::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             OPEN_EXISTING, 0, nullptr);
    if (null_device == INVALID_HANDLE_VALUE) return last_reason();
    ::SetStdHandle(standard_id(fd), null_device);
  }
  return 0;
}

// ---- The dialogue's stops ----

namespace {

BOOL WINAPI note_console_event(DWORD event) {
  const Stop stop = stop_for_console_event(event);
  if (stop == Stop::none) return FALSE;
  ::InterlockedCompareExchange(&g_stop, static_cast<LONG>(stop), 0);
  if (g_wake != nullptr) ::SetEvent(g_wake);
  // The run saves its files, says why it ends and ends the process itself.
  if (event_ends_process(event)) ::Sleep(INFINITE);
  return TRUE;
}

}  // namespace

void install_stop_handlers() {
  g_wake = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  ::SetConsoleCtrlHandler(note_console_event, TRUE);
}

Stop arrived_stop() { return static_cast<Stop>(g_stop); }

bool has_input_now(int fd) {
  if (fd == kStandardInput && keyboard_needs_reader()) {
    if (!start_keyboard_reader()) return true;  // the read reports the failure
    if (g_keyboard.outstanding && ::WaitForSingleObject(g_keyboard.done, 0) == WAIT_OBJECT_0) {
      collect_read();
    }
    return keyboard_has_something();
  }
  return true;
}

void wait_for_input(int fd, void (*act)()) {
  if (fd != kStandardInput || !keyboard_needs_reader()) {
    act();
    return;
  }
  for (;;) {
    act();
    if (!start_keyboard_reader()) return;  // the read reports the failure
    if (keyboard_has_something()) return;
    ask_for_read();
    const bool read = wait_for_read();
    act();
    if (read) return;
  }
}

// ---- Names on disk ----

namespace {

Result<FileKind> kind_of(const std::string& path) {
  const std::wstring w = wide_name(path);
  const DWORD attrs = ::GetFileAttributesW(w.c_str());
  if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return {FileKind::directory, 0};
  }
  const HANDLE h = open_for_query(w);
  if (h == INVALID_HANDLE_VALUE) {
    if (attrs == INVALID_FILE_ATTRIBUTES) return failed<FileKind>();
    return {FileKind::regular, 0};  // there, though it cannot be asked
  }
  const FileKind kind = ::GetFileType(h) == FILE_TYPE_DISK ? FileKind::regular : FileKind::other;
  ::CloseHandle(h);
  return {kind, 0};
}

}  // namespace

// A link on Windows is followed wherever it is met; the companion sees the
// file it leads to.
Result<FileKind> link_kind(const std::string& path) { return kind_of(path); }

Result<FileKind> file_kind(const std::string& path) { return kind_of(path); }

Result<std::string> real_path(const std::string& path) {
  const std::wstring w = wide_name(path);
  const DWORD size = ::GetFullPathNameW(w.c_str(), 0, nullptr, nullptr);
  if (size == 0) return failed<std::string>();
  std::wstring full(size, L'\0');
  const DWORD got = ::GetFullPathNameW(w.c_str(), size, full.data(), nullptr);
  if (got == 0 || got >= size) return failed<std::string>();
  return {utf8_of_utf16(utf16(full.data(), got)), 0};
}

Result<std::string> symbolic_link_text(const std::string&) { return {{}, EINVAL}; }

Result<FileIdentity> file_identity(const std::string& path) {
  const HANDLE h = open_for_query(wide_name(path));
  if (h == INVALID_HANDLE_VALUE) return failed<FileIdentity>();
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = ::GetFileInformationByHandle(h, &info) != 0;
  const DWORD why = ::GetLastError();
  ::CloseHandle(h);
  if (!known) return {{}, reason_of(why)};
  const std::uint64_t index =
      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return {{info.dwVolumeSerialNumber, index}, 0};
}

// ---- The companion's temporary files ----

namespace {

// The temporary files in being, for the console handler: a slot's name
// counts only while its flag is set, and both change only inside the lock,
// which the handler takes and keeps until the process ends.
constexpr std::size_t kMaxName = 32768;
wchar_t g_temporary[kTemporarySlots][kMaxName];
bool g_temporary_live[kTemporarySlots];
CRITICAL_SECTION g_temporary_lock;
INIT_ONCE g_lock_once = INIT_ONCE_STATIC_INIT;

BOOL CALLBACK init_lock(PINIT_ONCE, PVOID, PVOID*) {
  ::InitializeCriticalSection(&g_temporary_lock);
  return TRUE;
}

struct TemporariesLocked {
  TemporariesLocked() {
    ::InitOnceExecuteOnce(&g_lock_once, init_lock, nullptr, nullptr);
    ::EnterCriticalSection(&g_temporary_lock);
  }
  ~TemporariesLocked() { ::LeaveCriticalSection(&g_temporary_lock); }
  TemporariesLocked(const TemporariesLocked&) = delete;
  TemporariesLocked& operator=(const TemporariesLocked&) = delete;
};

BOOL WINAPI remove_temporaries_and_stop(DWORD event) {
  if (stop_for_console_event(event) == Stop::none) return FALSE;
  ::InitOnceExecuteOnce(&g_lock_once, init_lock, nullptr, nullptr);
  ::EnterCriticalSection(&g_temporary_lock);  // kept: no new file from here on
  for (std::size_t i = 0; i < kTemporarySlots; ++i) {
    if (g_temporary_live[i]) ::DeleteFileW(g_temporary[i]);
  }
  // Ended as the system ends a program stopped by Ctrl-C, and at once: the
  // run's own thread may be anywhere (and Wine's default handler would
  // report the stop as a success).
  ::TerminateProcess(::GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
  return TRUE;
}

}  // namespace

Result<int> create_temporary(std::size_t slot, const std::string& pattern) {
  std::wstring w = wide_name(pattern);
  const std::size_t x = w.size() >= 6 ? w.size() - 6 : 0;
  if (w.size() + 1 > kMaxName) return {-1, ENAMETOOLONG};
  static std::uint64_t state = 0;
  if (state == 0) state = ::GetTickCount64() ^ (std::uint64_t{::GetCurrentProcessId()} << 32) ^ 1;
  const wchar_t letters[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    for (std::size_t i = x; i < w.size(); ++i) {
      state ^= state << 13, state ^= state >> 7, state ^= state << 17;
      w[i] = letters[state % 62];
    }
    HANDLE h = INVALID_HANDLE_VALUE;
    DWORD why = 0;
    {
      // A stop between the file's creation and its slot marked live would
      // leave it behind.
      const TemporariesLocked locked;
      h = ::CreateFileW(w.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
      why = ::GetLastError();
      if (h != INVALID_HANDLE_VALUE) {
        std::memcpy(g_temporary[slot], w.c_str(), (w.size() + 1) * sizeof(wchar_t));
        g_temporary_live[slot] = true;
      }
    }
    if (h != INVALID_HANDLE_VALUE) {
      const Result<int> fd = attach(h);
      if (!fd.ok()) forget_temporary(slot, true);
      return fd;
    }
    if (why != ERROR_FILE_EXISTS && why != ERROR_ALREADY_EXISTS) return {-1, reason_of(why)};
  }
  return {-1, EEXIST};
}

int replace_with_temporary(std::size_t slot, const std::string& target) {
  if (!::MoveFileExW(g_temporary[slot], wide_name(target).c_str(), MOVEFILE_REPLACE_EXISTING)) {
    return last_reason();
  }
  return 0;
}

void forget_temporary(std::size_t slot, bool remove) {
  const TemporariesLocked locked;
  if (g_temporary_live[slot] && remove) ::DeleteFileW(g_temporary[slot]);
  g_temporary_live[slot] = false;
}

void remove_temporaries_on_stop() { ::SetConsoleCtrlHandler(remove_temporaries_and_stop, TRUE); }

}  // namespace platform
