// The cut list as CSV: every panel of the drawn designs, and with a sheet
// where each one lies on it.
#pragma once

#include <string>

#include "analysis/analysis.h"

// "projeto,peca,quantidade,comprimento_mm,largura_mm,espessura_mm": equal
// panels of a design in one row with their count. With the sheets laid
// out, one row per piece (quantidade 1) and ",chapa,x_mm,y_mm,girada"
// (sheet from 1, girada 1 when its length runs across the sheet); a piece
// that fits on no sheet has those cells empty. Lengths in mm with one
// decimal; lines end in CR LF.
std::string cut_list_csv(const LogAnalysis& analysis);
