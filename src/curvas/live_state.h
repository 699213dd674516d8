// Where a live page starts: the command line split into what the page's
// panel and its hipóteses hold and what it keeps as typed, and the files
// the run read, carried by the page so that the module can read them again.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "curvas/command_line.h"
#include "curvas/real_data.h"
#include "report/live_page.h"

namespace curvas {

// The command line's options the page keeps as typed, each option then its
// value: all but the outputs, the panel's options and the boxes to try.
std::vector<std::string> kept_arguments(const CommandLine& cl);

// The panel's inputs in order with the values the command line gave them
// ("" for an option left out; the last of an option given twice), an
// option of several values split into its inputs.
std::vector<std::pair<std::string, std::string>> panel_values(const CommandLine& cl);

// The live page of one log's report; a static one (no module) when this
// build has no module or the log is too large to carry.
LivePage live_page_for(const std::string& log_path, const CommandLine& cl, const RealData& data);

}  // namespace curvas
