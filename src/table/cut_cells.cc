/*
 * Cuts a row of nine floats into nine text cells by writing them as one record to the scratch
 * file, rewinding, and reading that record back as texts of kCellWidth characters each. Any
 * failure to open, rewind, read or parse ends the run with a message naming the scratch file.
 */
#include "table/cut_cells.h"

#include "logformat/log_texts.h"
#include "textio/answer_reader.h"
#include "textio/record_writer.h"
#include "textio/run_end.h"
#include "textio/text_file.h"

namespace {

[[noreturn]] void scratch_failed(const TextFile& f, std::string_view what) {
  end_run_with_error(std::string(what) + " file '" + std::string(texts::scratch_name) +
                     "': " + file_error_text(f));
}

}  // namespace

void cut_cells(TextFile& scratch, const RowValues& values, RowCells& cells) {
  // Connects on the first row; later rows find it connected and stay at the
  // start, where the last rewind left them.
  if (!open_named(scratch, texts::scratch_name)) scratch_failed(scratch, "cannot open");

  RecordWriter w;
  begin_record(w, scratch);
  for (float v : values) put_real(w, v);
  end_record(w);
  if (!rewind(scratch)) scratch_failed(scratch, "cannot cut");

  InStream* in = file_begin_reading(scratch);
  if (in == nullptr) scratch_failed(scratch, "cannot read");
  static AnswerReader a;
  // Without an error path, a malformed cell does not drain the rest of the line before the run
  // ends.
  begin_answer(a, *in, false);
  AnswerOutcome outcome = AnswerOutcome::ok;
  for (std::string& cell : cells) {
    outcome = read_text(a, cell, kCellWidth);
    if (outcome != AnswerOutcome::ok) break;
  }
  // Only after all nine cells read cleanly is the rest of the record's line dropped.
  if (outcome == AnswerOutcome::ok) outcome = end_answer(a);
  if (outcome != AnswerOutcome::ok) {
    end_run_with_error("cannot read back the numbers of file '" + std::string(texts::scratch_name) + "'");
  }
  // Rewinding here leaves the next row's write at the start of the file.
  if (!rewind(scratch)) scratch_failed(scratch, "cannot rewind");
}
