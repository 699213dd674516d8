#include "table/quick_table.h"

#include <bit>
#include <cstdint>

#include "design/float_arithmetic.h"
#include "design/sealed_box.h"
#include "design/vented_box.h"
#include "logformat/log_texts.h"
#include "table/cut_cells.h"
#include "textio/console.h"
#include "textio/record_writer.h"
#include "textio/run_end.h"
#include "textio/text_file.h"

namespace {

using float_arithmetic::wide;

// One row: each box as the value that steps from row to row and the
// response it gives. The duct constant K is worked out from the vented half
// when the row is written.
struct TableRow {
  float qtc;  // sealed box's total Q
  SealedResponse sealed;
  float vbd;  // vented box's volume, litres
  VentedResponse vented;
};

void compute_row(const DriverRecord& d, TableRow& row) {
  row.sealed = sealed_response(row.qtc, d.vas, d.qts, d.fs);
  row.vented = vented_response(row.vbd, d.vas, d.qts, d.fs);
}

// Moves to the next row. Returns false when the volume did not change: the
// vented half would then repeat itself for ever. Each value steps from the
// row before, rounded to a float at every step, never from the first row
// times a power: the roundings add up row by row, and the table's figures
// are those of that walk.
bool step(TableRow& row) {
  float before = row.vbd;
  row.vbd = static_cast<float>(wide(row.vbd) - wide(row.vbd) * wide(0.2f));
  row.qtc = static_cast<float>(wide(row.qtc) + wide(0.05f));
  return std::bit_cast<std::uint32_t>(before) != std::bit_cast<std::uint32_t>(row.vbd);
}

// Whether the table goes on after the row just written. The rows go on
// while either response figure is below 5 dB (a not-a-number is not).
// Once the sealed figure has reached 5 only the vented one keeps the table
// going, and it depends on the volume alone: when the volume has stopped
// shrinking (it sticks among the smallest numbers for a tiny VAS) the table
// would never end, so it ends there. Every pass before that shrinks the
// volume by a fifth, which no 32-bit number survives for more than about
// 900 passes; kMaxTableRows is a second fence.
bool goes_on(const TableRow& row, bool volume_moved, int rows) {
  if (rows >= kMaxTableRows) return false;
  if (row.sealed.r < 5.0f) return true;
  return row.vented.rdut < 5.0f && volume_moved;
}

void start(const DriverRecord& d, TableRow& row) {
  row = TableRow{};
  row.qtc = kFlatQtc;
  row.vbd = vented_suggested_volume(d.vas, d.qts);
}

// Runs the rows of the table, handing each computed row to `on_row`;
// returns the number of rows.
template <typename OnRow>
int table_loop(const DriverRecord& d, OnRow on_row) {
  TableRow row;
  start(d, row);
  int rows = 0;
  bool more = true;
  while (more) {
    compute_row(d, row);
    on_row(row);
    ++rows;
    bool moved = step(row);
    more = goes_on(row, moved, rows);
  }
  return rows;
}

void table_text(TextFile& t, std::string_view text) { text_record(t, text); }

void write_header(const DriverRecord& d, TextFile& t) {
  table_text(t, texts::table_title);
  table_text(t, "");
  RecordWriter w;
  begin_record(w, t);
  put_text(w, texts::table_driver);
  put_text(w, d.nome);
  end_record(w);
  real_record(t, texts::table_vas, d.vas);
  real_record(t, texts::table_qts, d.qts);
  real_record(t, texts::table_fs, d.fs);
  begin_record(w, t);
  put_text(w, texts::table_ebp);
  put_real(w, d.ebp);
  put_text(w, d.cindic);
  end_record(w);
  table_text(t, "");
  table_text(t, texts::table_halves);
  table_text(t, texts::table_columns);
}

// A row shows the sealed half (F3, VB, RdB, QTC) and then the vented half
// (F3, VB, RdB, Fb, K); the cells come in scratch order: vb, f3, qtc, r,
// vbd, rdut, fb, f3d, dia.
constexpr std::size_t kRowOrder[kRowValues] = {1, 0, 3, 2, 7, 4, 5, 6, 8};
constexpr std::size_t kSealedCells = 4;

void write_row(TextFile& t, const RowCells& c) {
  RecordWriter w;
  begin_record(w, t);
  for (std::size_t i = 0; i < kRowValues; ++i) {
    if (i > 0) put_text(w, i == kSealedCells ? texts::cell_double_bar : texts::cell_bar);
    put_text(w, c[kRowOrder[i]]);
  }
  end_record(w);
}

void write_footer(TextFile& t) {
  table_text(t, "");
  table_text(t, texts::table_note);
  table_text(t, texts::table_rule);
  table_text(t, texts::more_info);
  std::string visit(texts::build_boxes);
  visit += texts::maker_web_address;
  table_text(t, visit);
}

}  // namespace

void write_quick_table(const DriverRecord& d, TextFile& t, TextFile& scratch) {
  empty_record(console);
  RecordWriter w;
  begin_record(w, console);
  put_text(w, texts::table_wait);
  put_typed_text(w, d.nome);
  put_text(w, texts::rtf);
  end_record(w);
  // The table takes a moment: the wait line is shown before it.
  console_flush();

  write_header(d, t);
  RowCells cells;
  table_loop(d, [&](const TableRow& row) {
    act_on_signal();
    const SealedResponse& s = row.sealed;
    const VentedResponse& v = row.vented;
    const float dia = duct_constant(v.fb, row.vbd);
    cut_cells(scratch, {s.vb, s.f3, row.qtc, s.r, row.vbd, v.rdut, v.fb, v.f3, dia}, cells);
    write_row(t, cells);
  });
  write_footer(t);
}

int quick_table_rows(const DriverRecord& d) {
  return table_loop(d, [](const TableRow&) {});
}
