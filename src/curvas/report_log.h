// One design log through the companion: read once, analysed, its report
// (and CSV) written, its summary printed; what goes wrong is said on
// standard error.
#pragma once

#include <string>

#include "curvas/command_line.h"
#include "curvas/real_data.h"

namespace curvas {

// False when the log could not be reported (the message is out).
bool report_log(const std::string& log_path, const CommandLine& cl, const RealData& data = {});

}  // namespace curvas
