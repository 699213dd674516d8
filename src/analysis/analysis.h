// The companion's analysis of one design log: every design through the
// model, as data (analysis/design_analysis.h says what each part holds).
// Every number handed on is finite or NaN, never an infinity, whatever the
// log holds.
#pragma once

#include <vector>

#include "analysis/curve_options.h"
#include "analysis/design_analysis.h"
#include "logread/design_log_reader.h"

// The companion's range (analysis/frequency_range.h), 100 log-spaced points
// per decade, both ends exact.
std::vector<double> curve_frequencies();

LogAnalysis analyse_log(const DesignLogRead& log, const CurveOptions& options);
