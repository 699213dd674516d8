#include "dialogue/run_files.h"

RunFiles run_files;

void save_written_files() {
  for (TextFile* f : {&run_files.log, &run_files.table, &run_files.scratch}) {
    // A file being read back was written out when its reading began.
    if (!is_connected(*f) || !f->unsaved || f->reading) continue;
    if (!file_flush(*f)) end_run_with_file_fault(*f, "write");
    if (!file_cut_here(*f)) end_run_with_file_fault(*f, "cut");
  }
}

void close_all_files() {
  close_file(run_files.log);
  close_file(run_files.table);
  close_file(run_files.scratch);
}
