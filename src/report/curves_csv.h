// The curves as CSV: f_hz, then pN_db, pN_db_min, pN_db_max, pN_atraso_ms,
// pN_z for every design N in log order; an empty cell where a value is not
// drawn; a point as decimal mark.
#pragma once

#include <string>

#include "report/analysis.h"

std::string curves_csv(const LogAnalysis& analysis);
