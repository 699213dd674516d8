// The program's named text files: opened without losing their content,
// written from the start, cut at the current position when rewound or closed
// after writing, never deleted. Lines end in carriage return + line feed.
// Before the program waits for the keyboard, every file written since its
// last cut is written out and cut, so that whatever ends the process the
// file holds exactly the records written so far.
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

// The run's files, one per role. close_all_files() closes exactly these.
struct RunFiles {
  TextFile log;
  TextFile table;
  TextFile scratch;
};
extern RunFiles run_files;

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

// Writes out and cuts every file of the run written since its last cut, so
// that on disk each holds exactly the records written so far; a file that
// was opened but not written is not touched. A write or cut that fails ends
// the run (a RunEnd is thrown) with a message naming the file (status 2).
void save_written_files();

// Ends the run with status 2 and "calcaixa: cannot <operation> file
// '<name>': <reason>" (a RunEnd is thrown).
[[noreturn]] void end_run_with_file_fault(const TextFile& f, std::string_view operation);

// Cuts (when last written) and closes one file. Failures are ignored. After
// a failed write the file is cut after the last byte that reached it.
void close_file(TextFile& f);

// The end-of-run closing of every file of the run; safe to call more than
// once.
void close_all_files();

// Text for error messages: the reason of f.error.
std::string file_error_text(const TextFile& f);
