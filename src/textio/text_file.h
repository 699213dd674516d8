// The program's named text files: opened without losing their content,
// written from the start, cut at the current position when rewound or closed
// after writing, never deleted. Lines end in carriage return + line feed.
// A file knows whether it was written since its last cut (`unsaved`), so
// that the program can save what it has written before it waits
// (file_cut_here).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "textio/in_stream.h"
#include "textio/out_stream.h"

enum class FileAccess { read_write, read_only, write_only };
enum class LastOp { none, written, rewound_after_writing };

struct TextFile {
  std::string opened_as;  // the name text given to open_named, blanks included
  std::string name;       // the file name: opened_as without trailing blanks
  FileAccess access = FileAccess::read_write;
  LastOp last_op = LastOp::none;
  std::int64_t pos = 0;  // position of the next byte written (while writing)
  bool reading = false;  // `in` holds the read position
  // The descriptor lives in both streams, which write and read back the
  // same file; attach_descriptor sets the two together.
  OutStream out;
  InStream in;
  int error = 0;         // errno of the last failed operation
  bool regular = true;   // a regular file; anything else (a device, a pipe) is never cut
  bool unsaved = false;  // written since it was last cut
};

bool is_connected(const TextFile& f);

// The file's descriptor (-1 when closed).
inline int file_descriptor(const TextFile& f) { return f.out.fd; }

// Gives the file the descriptor `fd` (or -1) for writing and reading back.
inline void attach_descriptor(TextFile& f, int fd) {
  f.out.fd = fd;
  f.in.fd = fd;
}

// Connects `f` to the file named by `name_text` (trailing blanks dropped).
// Same name text as the current connection: nothing happens. Tries
// read-write, then read-only, then creates the file. Returns false when the
// name is empty or not a plain name in the current directory, when it names
// a directory, or when the file can be neither opened nor created; the
// reason is left in f.error.
bool open_named(TextFile& f, std::string_view name_text);

// Hands one line (line end included) to the file, reopening a read-only
// file for writing first. Returns false when the file cannot take it.
bool file_put(TextFile& f, std::string_view line);

// Makes the file ready for an answer step and returns its input. A
// write-only file is reopened for reading. Returns nullptr on failure.
InStream* file_begin_reading(TextFile& f);

// Cuts the file after the last byte written (when that was the last
// operation) and moves to its start. Returns false when the cut fails.
bool rewind(TextFile& f);

// Writes out what the file has buffered. Returns false on a failed write.
bool file_flush(TextFile& f);

// Writes out what the file has buffered and cuts it there, so that on disk
// it holds exactly what was written; it is then no longer unsaved. Returns
// false when the write or the cut fails.
bool file_cut_here(TextFile& f);

// Ends the run with status 2 and "cannot <operation> file '<name>':
// <reason>" (a RunEnd is thrown).
[[noreturn]] void end_run_with_file_fault(const TextFile& f, std::string_view operation);

// Cuts (when last written) and closes one file. Failures are ignored. After
// a failed write the file is cut after the last byte that reached it.
void close_file(TextFile& f);

// Text for error messages: the reason of f.error.
std::string file_error_text(const TextFile& f);
