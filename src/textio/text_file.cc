#include "textio/text_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/platform.h"
#include "textio/run_end.h"

RunFiles run_files;

namespace {

constexpr int kNotPlainName = -1000;  // f.error for a name outside the folder or unholdable
constexpr int kEmptyName = -1001;     // f.error for a name of blanks only

using platform::OpenMode;

// Reopens the file with `mode` at the current position.
bool reopen(TextFile& f, OpenMode mode) {
  int error = 0;
  int fd = platform::open_file(f.name, mode, error, f.regular);
  if (fd < 0) {
    f.error = error;
    return false;
  }
  if (platform::seek_to(fd, f.pos) < 0) {
    f.error = errno;
    platform::close_descriptor(fd);
    return false;
  }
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
  std::int64_t at = platform::current_position(file_descriptor(f));
  if (at < 0) {
    f.error = errno;
    return false;
  }
  f.pos = at - static_cast<std::int64_t>(in_unread_raw(f.in));
  if (platform::seek_to(file_descriptor(f), f.pos) < 0) {
    f.error = errno;
    return false;
  }
  drop_input(f);
  f.reading = false;
  return true;
}

// Removes everything after `at`. Only regular files are cut.
bool cut_at(TextFile& f, std::int64_t at) {
  if (f.regular && !platform::cut_file(file_descriptor(f), at)) {
    f.error = errno;
    return false;
  }
  return true;
}

bool cut_here(TextFile& f) {
  if (!file_flush(f) || !cut_at(f, f.pos)) return false;
  f.unsaved = false;
  return true;
}

}  // namespace

bool is_connected(const TextFile& f) { return file_descriptor(f) >= 0; }

bool open_named(TextFile& f, std::string_view name_text) {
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
  if (is_connected(f)) close_file(f);

  int error = 0;
  bool regular = true;
  int fd = platform::open_file(name, OpenMode::read_write, error, regular);
  FileAccess access = FileAccess::read_write;
  LastOp last = LastOp::none;
  if (fd < 0 && error != EISDIR) {
    int rw_error = error;
    fd = platform::open_file(name, OpenMode::read_only, error, regular);
    access = FileAccess::read_only;
    if (fd < 0 && error != EISDIR) {
      fd = platform::open_file(name, OpenMode::create_new, error, regular);
      access = FileAccess::write_only;
      last = LastOp::written;
      if (fd < 0 && error == EEXIST) {
        // There, but neither readable nor both: keep its content unless the
        // program writes to it.
        fd = platform::open_file(name, OpenMode::write_only, error, regular);
        last = LastOp::none;
        if (fd < 0 && error == EACCES) error = rw_error;
      }
    }
  }
  if (fd < 0) {
    f.error = error;
    return false;
  }
  f.opened_as.assign(name_text);
  f.name = std::move(name);
  attach_descriptor(f, fd);
  f.access = access;
  f.last_op = last;
  f.regular = regular;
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
  if (!f.reading) {
    drop_input(f);
    f.reading = true;
  }
  f.last_op = LastOp::none;
  return &f.in;
}

bool rewind(TextFile& f) {
  if (!is_connected(f)) return false;
  if (f.last_op == LastOp::rewound_after_writing) return true;
  if (f.last_op == LastOp::written) {
    if (!stop_reading(f) || !cut_here(f)) return false;
    f.last_op = LastOp::rewound_after_writing;
  }
  if (platform::seek_to(file_descriptor(f), 0) < 0) {
    f.error = errno;
    return false;
  }
  f.pos = 0;
  f.reading = false;
  in_reset(f.in);
  return true;
}

void save_written_files() {
  for (TextFile* f : {&run_files.log, &run_files.table, &run_files.scratch}) {
    // A file being read back was written out when its reading began.
    if (!is_connected(*f) || !f->unsaved || f->reading) continue;
    if (!file_flush(*f)) end_run_with_file_fault(*f, "write");
    if (!cut_here(*f)) end_run_with_file_fault(*f, "cut");
  }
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
    if (!cut_here(f) && f.out.error != 0) {
      // Not everything written reached the file: keep only what did.
      std::int64_t reached = platform::current_position(file_descriptor(f));
      if (reached >= 0) cut_at(f, reached);
    }
  }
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

void close_all_files() {
  close_file(run_files.log);
  close_file(run_files.table);
  close_file(run_files.scratch);
}

std::string file_error_text(const TextFile& f) {
  if (f.error == kNotPlainName) return "not a plain file name in the current directory";
  if (f.error == kEmptyName) return "empty file name";
  return std::strerror(f.error);
}
