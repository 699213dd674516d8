// The curves as CSV: f_hz, then pN_db, pN_db_min, pN_db_max, pN_atraso_ms,
// pN_z for every design N in log order; then for every design pN_spl_db
// and, when the cone area is known, pN_x_mm, pN_spl_max_db and pN_vel_ms
// (empty for a sealed box); with --re, pN_z_ohm (ohms) beside pN_z; an
// empty cell where a value is not drawn; a point as decimal mark.
#pragma once

#include <string>

#include "analysis/analysis.h"

std::string curves_csv(const LogAnalysis& analysis);
