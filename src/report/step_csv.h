// The step responses as CSV: t_ms, then pN for every design N shown, one
// row every 0.1 ms from 0 to 100 ms; an empty cell where a design is not
// drawn; a point as decimal mark.
#pragma once

#include <string>

#include "analysis/analysis.h"

std::string step_csv(const LogAnalysis& analysis);
