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

void write_log_header(const DriverRecord& driver);
void log_sealed_start(std::int32_t icont, const std::string& nome, std::int32_t jcont);
void log_sealed_results(float vas, float qts, const SealedDesign& design);
void log_vented_start(std::int32_t icont, const std::string& nome, std::int32_t kcont);
void log_vented_results(float vas, float qts, const VentedDesign& design);
void log_vented_end();
// The duct line's values of a vented design.
LogValues duct_values(const VentedDesign& design);
