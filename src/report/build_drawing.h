// The builder's drawings: the baffle's front to scale with its holes, and
// each sheet with the panels laid out on it. SVG text, from report/svg_writer.
#pragma once

#include <string>

#include "model/baffle_layout.h"
#include "model/sheet_layout.h"

// The baffle seen from the front, at most about 280 x 380 px: the panel,
// the inner face (dashed), the cut-out (dashed when estimated), the duct
// mouths or the slot, each in red when it does not fit or sits too close,
// with the panel's sides and each hole's size and distances to the edges
// in mm. Empty when the layout has no usable panel.
std::string baffle_svg(const BaffleLayout& b, const std::string& title);

// Sheet `sheet` (from 0) of the layout, 640 px wide: the sheet and its
// pieces, each with its design, name and size in mm. `pieces` are the ones
// the layout was made of. Empty when there is no such sheet.
std::string sheet_svg(const SheetLayout& layout, const std::vector<SheetPiece>& pieces, int sheet,
                      const std::string& title);
