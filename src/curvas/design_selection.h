// Which designs of a log the report, the CSV and the summary show: those
// --projetos names (all without it), at most kMaxDesignsShown of them, in
// log order. The log is read once; only the designs shown are kept.
#pragma once

#include <string>
#include <vector>

#include "curvas/command_line.h"
#include "logread/design_log_reader.h"

namespace curvas {

// The most designs one report shows: its plots stay readable and its size
// bounded whatever the log holds.
inline constexpr std::size_t kMaxDesignsShown = 50;

struct DesignSelection {
  std::vector<DesignRange> ranges;    // empty: every design
  std::vector<LoggedDesign> shown;    // in log order
  long long chosen = 0;               // designs of the log that were asked for
};

// Takes one design of the log as it is read.
void offer_design(DesignSelection& s, const LoggedDesign& d);

// What the reader should be told about designs left out (UTF-8); empty
// when every design asked for is shown.
std::string selection_note(const DesignSelection& s, long long designs_in_log);

}  // namespace curvas
