// The report: one self-contained HTML page (inline SVG and CSS, nothing
// fetched) with the plots, the legend and a card per design. With a live
// module the page carries the companion itself and redraws as its controls
// change; without one it has no script.
#pragma once

#include <string>

#include "analysis/analysis.h"
#include "report/live_page.h"

std::string html_report(const LogAnalysis& analysis, const LivePage& live = {});
