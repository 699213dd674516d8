// The box as the builder wants it, as findings: the sides given and the
// volume they hold, the slot duct, the baffle drawn, and the panels of
// every design laid out on the sheets.
#pragma once

#include "analysis/curve_options.h"
#include "analysis/design_analysis.h"

// After the build plan: the findings about the sides given, the slot and
// the baffle, and the baffle's layout (when drawn).
void build_findings(DesignAnalysis& a, const CurveOptions& opt);

// With a sheet in the options: the panels of every drawn design and their
// places on the sheets.
void lay_out_build_sheets(LogAnalysis& log);
