// The quick-design table: one row per step, the sealed box's QTC rising by
// 0.05 from 0.71 and the vented box's volume shrinking by a fifth from the
// suggested volume, every number cut to four characters.
#pragma once

#include "logformat/driver_record.h"

struct TextFile;

// Passes the table can take at most. The rows go on while either response
// figure is below 5 dB; with QTS 0 that takes about 400 rows, and a volume
// that has stopped shrinking would never end them (see quick_table.cc).
inline constexpr int kMaxTableRows = 1000;

// Shows the wait notice and writes the whole table into `table`, cutting
// its numbers through `scratch`.
void write_quick_table(const DriverRecord& driver, TextFile& table, TextFile& scratch);

// Number of rows the table of this driver has; for tests and benchmarks.
int quick_table_rows(const DriverRecord& driver);
