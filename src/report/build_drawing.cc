#include "report/build_drawing.h"

#include <algorithm>
#include <cmath>

#include "report/number_text.h"
#include "report/svg_writer.h"
#include "report/wording.h"

namespace {

const std::string kWood = "#ecd9b4";
const std::string kInk = "#333333";
const std::string kAlert = "#c0392b";
const std::string kDim = "#1f5f99";

std::string mm_text(double v) { return fixed_text(v, 0) + " mm"; }

bool bad(const BaffleHole& h) { return h.outside || h.near_edge || h.near_hole; }

}  // namespace

std::string baffle_svg(const BaffleLayout& b, const std::string& title) {
  if (!(b.width_mm > 0) || !(b.height_mm > 0) || !std::isfinite(b.width_mm + b.height_mm))
    return "";
  const double scale = std::min(280.0 / b.width_mm, 380.0 / b.height_mm);
  const double left = 70, top = 30;
  const double w = b.width_mm * scale, h = b.height_mm * scale;
  // Model (mm, y up from the lower left corner) to the picture.
  const auto at = [&](double x_mm, double y_mm) {
    return SvgPoint{left + x_mm * scale, top + h - y_mm * scale};
  };
  Svg svg = svg_begin(left + w + 20, top + h + 40, title);
  svg_group_begin(svg, "defletor");
  const SvgStroke edge{kInk, 1.5, ""};
  svg_rect(svg, {left, top}, w, h, kWood, &edge);
  const double wall = std::isfinite(b.wall_mm) ? b.wall_mm * scale : 0;
  const SvgStroke inner{"#8a7a5a", 1, "4 3"};
  if (wall > 0 && 2 * wall < std::min(w, h))
    svg_rect(svg, {left + wall, top + wall}, w - 2 * wall, h - 2 * wall, "none", &inner);
  // The panel's sides.
  const SvgTextStyle dim{11, SvgAnchor::middle, kDim, false};
  svg_text(svg, {left + w / 2, top - 10}, mm_text(b.width_mm), dim);
  svg_text(svg, {left - 8, top + h / 2}, mm_text(b.height_mm), {11, SvgAnchor::end, kDim, false});
  const SvgStroke dim_line{kDim, 0.8, "2 2"};
  for (const BaffleHole& hole : b.holes) {
    if (!std::isfinite(hole.x_mm + hole.y_mm + hole.width_mm + hole.height_mm)) continue;
    const bool alert = bad(hole);
    const bool estimated = hole.kind == BaffleHoleKind::driver && b.cutout_estimated;
    const SvgStroke stroke{alert ? kAlert : kInk, alert ? 2.0 : 1.2, estimated ? "6 3" : ""};
    const SvgPoint c = at(hole.x_mm, hole.y_mm);
    const SvgTextStyle label{10, SvgAnchor::middle, alert ? kAlert : kInk, false};
    if (hole.kind == BaffleHoleKind::slot) {
      const SvgPoint corner = at(hole.x_mm - hole.width_mm / 2, hole.y_mm + hole.height_mm / 2);
      svg_rect(svg, corner, hole.width_mm * scale, hole.height_mm * scale, "#ffffff", &stroke);
      svg_text(svg, {c.x, corner.y - 4}, slot_hole_label(hole.height_mm, hole.width_mm), label);
      continue;
    }
    const double r = hole.width_mm / 2 * scale;
    svg_circle(svg, c, r, "#ffffff", &stroke);
    svg_text(svg, {c.x, c.y + 4}, round_hole_label(hole.width_mm, estimated), label);
    // Its distances to the left edge and to the nearer of the top and the
    // bottom, as dimension lines.
    svg_line(svg, {left, c.y}, {c.x - r, c.y}, dim_line);
    svg_text(svg, {(left + c.x - r) / 2, c.y - 3}, fixed_text(hole.left_mm, 0), dim);
    const bool up = hole.top_mm <= hole.bottom_mm;
    const double edge_y = up ? top : top + h;
    const double hole_y = up ? c.y - r : c.y + r;
    svg_line(svg, {c.x, edge_y}, {c.x, hole_y}, dim_line);
    svg_text(svg, {c.x + 4, (edge_y + hole_y) / 2 + 4},
             fixed_text(up ? hole.top_mm : hole.bottom_mm, 0),
             {10, SvgAnchor::start, kDim, false});
  }
  svg_group_end(svg);
  return svg_end(svg);
}

std::string sheet_svg(const SheetLayout& layout, const std::vector<SheetPiece>& pieces, int sheet,
                      const std::string& title) {
  if (sheet < 0 || sheet >= layout.sheet_count() || !(layout.sheet_length_mm > 0)) return "";
  const double scale = 640.0 / layout.sheet_length_mm;
  const double left = 10, top = 10;
  const double w = 640, h = layout.sheet_width_mm * scale;
  Svg svg = svg_begin(w + 2 * left, h + 2 * top, title);
  svg_group_begin(svg, "chapa");
  const SvgStroke edge{kInk, 1.5, ""};
  svg_rect(svg, {left, top}, w, h, "#cfe0c8", &edge);
  const SvgStroke piece_edge{kInk, 1, ""};
  for (const PlacedPiece& p : layout.placed) {
    if (p.sheet != sheet || p.piece >= pieces.size()) continue;
    const SheetPiece& s = pieces[p.piece];
    const double x = left + p.x_mm * scale, y = top + p.y_mm * scale;
    const double pw = p.along_mm * scale, ph = p.across_mm * scale;
    svg_rect(svg, {x, y}, pw, ph, kWood, &piece_edge);
    // Both lines inside the piece: about 0.55 em a character.
    const std::string name = panel_name(s.panel) + " · " + design_name(s.design);
    const std::string size_text = piece_size_label(s.length_mm, s.width_mm, p.rotated);
    const double chars = static_cast<double>(std::max(name.size(), size_text.size()));
    const double size = std::clamp(std::min((pw - 4) / (0.55 * chars), ph / 3), 4.0, 11.0);
    const SvgTextStyle text{size, SvgAnchor::middle, kInk, false};
    svg_text(svg, {x + pw / 2, y + ph / 2 - size * 0.2}, name, text);
    svg_text(svg, {x + pw / 2, y + ph / 2 + size}, size_text, text);
  }
  svg_group_end(svg);
  return svg_end(svg);
}
