// The console summary of one log (Portuguese, UTF-8).
#pragma once

#include <string>

#include "analysis/analysis.h"

std::string console_summary(const LogAnalysis& analysis, const std::string& report_path);
