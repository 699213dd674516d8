// Where a live page starts: the command line split into what the page's
// panel and its hipóteses hold and what it keeps as typed, and the files
// the run read, carried by the page so that the module can read them again.
#pragma once

#include <string>

#include "curvas/command_line.h"
#include "curvas/real_data.h"
#include "report/live_page.h"

namespace curvas {

// The live page of one log's report; a static one (no module) when this
// build has no module or the log is too large to carry.
LivePage live_page_for(const std::string& log_path, const CommandLine& cl, const RealData& data);

}  // namespace curvas
