// The report: one self-contained HTML page (inline SVG and CSS, no script,
// nothing fetched) with the three plots, the legend and a table per design.
#pragma once

#include <string>

#include "analysis/analysis.h"

std::string html_report(const LogAnalysis& analysis);
