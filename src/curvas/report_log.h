// One design log through the companion: read once, analysed, its report
// (and CSV) written, its summary printed; what goes wrong is said on
// standard error.
#pragma once

#include <string>

#include "curvas/command_line.h"
#include "curvas/real_data.h"

namespace curvas {

// How one log went: reported; skipped, a quick table beside the logs (a
// note is out); or failed (the message is out).
enum class LogOutcome { reported, skipped, failed };

LogOutcome report_log(const std::string& log_path, const CommandLine& cl, const RealData& data = {});

}  // namespace curvas
