#include "report/cut_list_csv.h"

#include <cstddef>

#include "report/number_text.h"
#include "report/wording.h"

namespace {

std::string piece_cells(const SheetPiece& p, int count) {
  return design_name(p.design) + "," + panel_name(p.panel) + "," + std::to_string(count) + "," + fixed_text(p.length_mm, 1) +
         "," + fixed_text(p.width_mm, 1) + "," + fixed_text(p.thickness_mm, 1);
}

bool same_panel(const SheetPiece& a, const SheetPiece& b) {
  return a.design == b.design && a.panel == b.panel && a.length_mm == b.length_mm &&
         a.width_mm == b.width_mm && a.thickness_mm == b.thickness_mm;
}

}  // namespace

std::string cut_list_csv(const LogAnalysis& a) {
  const std::vector<SheetPiece>& pieces = a.pieces;
  std::string out = cut_list_columns();
  if (!a.sheets_laid) {
    out += "\r\n";
    for (std::size_t i = 0; i < pieces.size();) {
      std::size_t j = i + 1;
      while (j < pieces.size() && same_panel(pieces[i], pieces[j])) ++j;
      out += piece_cells(pieces[i], static_cast<int>(j - i)) + "\r\n";
      i = j;
    }
    return out;
  }
  out += std::string(",") + cut_list_place_columns() + "\r\n";
  std::vector<const PlacedPiece*> where(pieces.size(), nullptr);
  for (const PlacedPiece& p : a.sheets.placed)
    if (p.piece < where.size()) where[p.piece] = &p;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    out += piece_cells(pieces[i], 1);
    if (const PlacedPiece* p = where[i])
      out += "," + std::to_string(p->sheet + 1) + "," + fixed_text(p->x_mm, 1) + "," +
             fixed_text(p->y_mm, 1) + "," + (p->rotated ? "1" : "0");
    else
      out += ",,,,";
    out += "\r\n";
  }
  return out;
}
