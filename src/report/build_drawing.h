// The builder's drawings: the baffle's front to scale with its holes, and
// each sheet with the panels laid out on it. SVG text, from report/svg_writer.
#pragma once

#include <string>
#include <vector>

#include "model/baffle_layout.h"
#include "model/sheet_layout.h"

// The baffle seen from the front, at most about 250 x 380 px with room
// around it: the panel, the inner face (dashed), the cut-out (dashed when
// estimated), the duct mouths or the slot, each in red when it does not fit
// or sits too close, with the panel's sides and each hole's size and
// distances to the edges in mm. Each label goes to the first of a few
// places beside what it names where it covers no hole and no other label.
// Empty when the layout has no usable panel.
inline constexpr double kBaffleLabelSize = 12;
std::string baffle_svg(const BaffleLayout& b, const std::string& title);

// Sheet `sheet` (from 0) of the layout, 640 px wide: the sheet and its
// pieces, each with its design, name and size in mm, at kSheetLabelSize px
// or a little more, wrapped at spaces and turned upright in a tall piece
// when that is what fits; a piece too small for that carries a number,
// and a key under the sheet gives each number's label. `pieces` are the
// ones the layout was made of. Empty when there is no such sheet.
std::string sheet_svg(const SheetLayout& layout, const std::vector<SheetPiece>& pieces, int sheet,
                      const std::string& title);

// A piece's label as drawn: its lines, their size, and whether it reads
// upwards (turned by 90 degrees). piece_labels gives the one that fits in
// a piece width_px by height_px with a margin, or none.
inline constexpr double kSheetLabelSize = 10;
inline constexpr double kSheetLineHeight = 1.2;
struct PieceLabel {
  std::vector<std::string> lines;
  double size = kSheetLabelSize;
  bool upright = false;
};
std::vector<PieceLabel> piece_labels(const std::string& name, const std::string& size_text,
                                     double width_px, double height_px);

// Boxes in a drawing, in px: a label's, or a hole's (a round one is the
// circle inside its box). The tests of the drawings use them too.
struct DrawnBox {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
struct DrawnHole {
  bool round = true;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
bool boxes_meet(const DrawnBox& a, const DrawnBox& b);
bool box_meets_hole(const DrawnBox& box, const DrawnHole& hole);
