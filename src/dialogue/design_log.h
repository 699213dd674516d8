// The design log: a plain text file named after the driver code, holding a
// header with the driver data and one block per design of the run. Also
// opens the quick-design table file, which every run connects.
#pragma once

#include <cstdint>
#include <string>

#include "design/sealed_box.h"
#include "design/vented_box.h"
#include "dialogue/driver_data.h"
#include "logformat/log_layout.h"

// Opens the log (code + ".rtf") and then the table file ("tab_" + code +
// ".rtf") in the current directory; a code typed at a UTF-8 terminal is
// named in UTF-8. A file that cannot be opened ends the run with a message.
void open_design_files(const std::string& nome);

// The log's records (logformat/log_layout.h) as the session reaches them:
// the header (with an empty line on the console between what the log is
// and the driver), then for each design its heading when the design
// starts, its results once worked out, and for a vented design the closing
// blank after the question that follows it. `icont` is the design's number
// in the run, `jcont` and `kcont` its number among the sealed or vented.
void write_log_header(const DriverRecord& driver);
void log_sealed_start(std::int32_t icont, const std::string& nome, std::int32_t jcont);
void log_sealed_results(float vas, float qts, const SealedDesign& design);
void log_vented_start(std::int32_t icont, const std::string& nome, std::int32_t kcont);
void log_vented_results(float vas, float qts, const VentedDesign& design);
void log_vented_end();

// The duct line's values of a vented design (the console shows the line too).
LogValues duct_values(const VentedDesign& design);
