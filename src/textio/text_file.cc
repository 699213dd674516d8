/*
 * Keeps one named file in the current directory connected through a single descriptor shared by
 * its output and input streams, switching between writing and reading back. open_named falls back
 * from read-write to read-only to creating or write-only, and file_put and file_begin_reading
 * reopen the file when the current access cannot serve them. f.pos carries the write position
 * across those switches, and last_op records whether the last thing done was a write. That decides
 * whether rewind and close_file cut the file. Failures leave their errno in f.error, which
 * file_error_text words.
 */
#include "textio/text_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/platform.h"
#include "textio/run_end.h"

namespace {

// Both codes are negative, so they cannot clash with errno values, which are positive;
// file_error_text checks them before strerror.
constexpr int kNotPlainName = -1000;  // f.error for a name outside the folder or unholdable
constexpr int kEmptyName = -1001;     // f.error for a name of blanks only

using platform::OpenMode;

// Reopens the file with `mode` at the current position.
bool reopen(TextFile& f, OpenMode mode) {
  const platform::Result<platform::OpenedFile> opened = platform::open_file(f.name, mode);
  if (!opened.ok()) {
    f.error = opened.error;
    return false;
  }
  f.regular = opened.value.regular;
  const int fd = opened.value.fd;
  if (const int failed = platform::seek_to(fd, f.pos).error; failed != 0) {
    f.error = failed;
    platform::close_descriptor(fd);
    return false;
  }
  // The old descriptor is closed only after the new one is open and positioned, so a failed reopen
  // leaves the current connection in place.
  platform::close_descriptor(file_descriptor(f));
  attach_descriptor(f, fd);
  return true;
}

// Forgets buffered input; whether the file's end was met stays known.
void drop_input(TextFile& f) {
  bool ended = f.in.ended;
  in_reset(f.in);
  f.in.ended = ended;
}

// Leaves reading: the position becomes the read position.
bool stop_reading(TextFile& f) {
  if (!f.reading) return true;
  const platform::Result<std::int64_t> at = platform::current_position(file_descriptor(f));
  if (!at.ok()) {
    f.error = at.error;
    return false;
  }
  // The descriptor has run ahead by what the input buffer holds unread. For example, a descriptor
  // at 4096 with 100 bytes unread gives pos 3996, the byte after the last one consumed.
  f.pos = at.value - static_cast<std::int64_t>(in_unread_raw(f.in));
  if (const int failed = platform::seek_to(file_descriptor(f), f.pos).error; failed != 0) {
    f.error = failed;
    return false;
  }
  drop_input(f);
  f.reading = false;
  return true;
}

// Removes everything after `at`. Only regular files are cut.
bool cut_at(TextFile& f, std::int64_t at) {
  // Devices and pipes are skipped and count as success.
  if (!f.regular) return true;
  if (const int failed = platform::cut_file(file_descriptor(f), at); failed != 0) {
    f.error = failed;
    return false;
  }
  return true;
}

}  // namespace

bool file_cut_here(TextFile& f) {
  // Flushing first brings the descriptor to f.pos, so the cut keeps every byte written and drops
  // only the old tail.
  if (!file_flush(f) || !cut_at(f, f.pos)) return false;
  f.unsaved = false;
  return true;
}

bool is_connected(const TextFile& f) { return file_descriptor(f) >= 0; }

bool open_named(TextFile& f, std::string_view name_text) {
  // The compare uses the untrimmed text, so the same name with different trailing blanks closes
  // and reopens the file.
  if (is_connected(f) && f.opened_as == name_text) return true;
  std::string name(name_text);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  f.error = 0;
  if (name.empty()) {
    f.error = kEmptyName;
    return false;
  }
  // The program's files live in the current directory and nowhere else.
  if (!platform::is_plain_file_name(name)) {
    f.error = kNotPlainName;
    return false;
  }
  // Closing only after the name passes its checks means a rejected name leaves the current file
  // connected.
  if (is_connected(f)) close_file(f);

  platform::Result<platform::OpenedFile> opened = platform::open_file(name, OpenMode::read_write);
  FileAccess access = FileAccess::read_write;
  LastOp last = LastOp::none;
  // EISDIR stops the fallbacks and fails at the check below.
  if (!opened.ok() && opened.error != EISDIR) {
    const int rw_error = opened.error;
    opened = platform::open_file(name, OpenMode::read_only);
    access = FileAccess::read_only;
    if (!opened.ok() && opened.error != EISDIR) {
      opened = platform::open_file(name, OpenMode::create_new);
      access = FileAccess::write_only;
      // A newly created file counts as written, so a rewind or close cuts it.
      last = LastOp::written;
      if (!opened.ok() && opened.error == EEXIST) {
        // There, but neither readable nor both: keep its content unless the
        // program writes to it.
        opened = platform::open_file(name, OpenMode::write_only);
        last = LastOp::none;
        // A refused write-only open reports the first, read-write failure instead.
        if (!opened.ok() && opened.error == EACCES) opened.error = rw_error;
      }
    }
  }
  if (!opened.ok()) {
    f.error = opened.error;
    return false;
  }
  f.opened_as.assign(name_text);
  f.name = std::move(name);
  attach_descriptor(f, opened.value.fd);
  f.access = access;
  f.last_op = last;
  f.regular = opened.value.regular;
  f.unsaved = false;
  f.pos = 0;
  f.reading = false;
  f.out.pending.clear();
  f.out.error = 0;
  in_reset(f.in);
  return true;
}

bool file_put(TextFile& f, std::string_view line) {
  if (!is_connected(f)) return false;
  // The write goes where the reading stopped, on the new descriptor too.
  if (!stop_reading(f)) return false;
  if (f.access == FileAccess::read_only) {
    if (!reopen(f, OpenMode::read_write)) return false;
    f.access = FileAccess::read_write;
  }
  // pos advances as the line enters the buffer, so it stays the position of the next byte written.
  f.last_op = LastOp::written;
  f.unsaved = true;
  f.pos += static_cast<std::int64_t>(line.size());
  if (!out_put(f.out, line)) {
    f.error = f.out.error;
    return false;
  }
  return true;
}

bool file_flush(TextFile& f) {
  if (!is_connected(f)) return true;
  if (!out_flush(f.out)) {
    f.error = f.out.error;
    return false;
  }
  return true;
}

InStream* file_begin_reading(TextFile& f) {
  if (!is_connected(f)) return nullptr;
  // Flushing before reading lets the read-back see every line written.
  if (!file_flush(f)) return nullptr;
  if (f.access == FileAccess::write_only) {
    if (reopen(f, OpenMode::read_write)) {
      f.access = FileAccess::read_write;
    } else if (reopen(f, OpenMode::read_only)) {
      f.access = FileAccess::read_only;
    } else {
      return nullptr;
    }
  }
  // Already reading, the buffered input is kept and reading goes on where it stopped.
  if (!f.reading) {
    drop_input(f);
    f.reading = true;
  }
  // Clearing last_op means a rewind after reading does not cut the file.
  f.last_op = LastOp::none;
  return &f.in;
}

bool rewind(TextFile& f) {
  if (!is_connected(f)) return false;
  // Nothing has happened since the last rewind cut the file and moved to its start.
  if (f.last_op == LastOp::rewound_after_writing) return true;
  if (f.last_op == LastOp::written) {
    // stop_reading first turns any read position into f.pos, which is where the cut is made.
    if (!stop_reading(f) || !file_cut_here(f)) return false;
    f.last_op = LastOp::rewound_after_writing;
  }
  if (const int failed = platform::seek_to(file_descriptor(f), 0).error; failed != 0) {
    f.error = failed;
    return false;
  }
  f.pos = 0;
  f.reading = false;
  in_reset(f.in);
  return true;
}

void end_run_with_file_fault(const TextFile& f, std::string_view operation) {
  std::string what = "cannot ";
  what += operation;
  what += " file '" + f.name + "': " + file_error_text(f);
  end_run_with_error(what);
}

void close_file(TextFile& f) {
  if (!is_connected(f)) return;
  if (f.last_op == LastOp::written) {
    stop_reading(f);
    // A failed flush leaves out.error set; the descriptor's position then marks how far the writes
    // reached.
    if (!file_cut_here(f) && f.out.error != 0) {
      // Not everything written reached the file: keep only what did.
      const platform::Result<std::int64_t> reached = platform::current_position(file_descriptor(f));
      if (reached.ok()) cut_at(f, reached.value);
    }
  }
  // Any close failure is ignored; the file is disconnected either way.
  platform::close_descriptor(file_descriptor(f));
  attach_descriptor(f, -1);
  f.out.pending.clear();
  in_reset(f.in);
  f.opened_as.clear();
  f.name.clear();
  f.reading = false;
  f.last_op = LastOp::none;
  f.unsaved = false;
}

std::string file_error_text(const TextFile& f) {
  if (f.error == kNotPlainName) return "not a plain file name in the current directory";
  if (f.error == kEmptyName) return "empty file name";
  return std::strerror(f.error);
}
