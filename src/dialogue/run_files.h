// The run's files, one per role: the design log, the quick-design table and
// the scratch file the table's numbers pass through. Before the program
// waits for the keyboard every one of them written since its last cut is
// written out and cut, so that whatever ends the process each holds
// exactly the records written so far; at the end of the run all three are
// cut and closed.
#pragma once

#include "textio/text_file.h"

struct RunFiles {
  TextFile log;
  TextFile table;
  TextFile scratch;
};
extern RunFiles run_files;

// Writes out and cuts every file of the run written since its last cut, so
// that on disk each holds exactly the records written so far; a file that
// was opened but not written is not touched. A write or cut that fails ends
// the run (a RunEnd is thrown) with a message naming the file (status 2).
void save_written_files();

// The end-of-run closing of every file of the run; safe to call more than
// once.
void close_all_files();
