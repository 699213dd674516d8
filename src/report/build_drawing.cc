/*
 * Draws the builder's SVG pictures: the front panel with its holes, dimension lines and
 * measurements, and each cutting sheet with the panels laid on it. Labels go through Placer, which
 * keeps every rectangle already taken (holes, dimension lines and placed labels alike) and puts a
 * label at the first offered spot clear of all of them, then searches rings around the first spot,
 * then forces it there. baffle_svg therefore draws holes, then lines, then labels, so each later
 * label avoids what came before. sheet_svg labels a piece inside it when piece_labels finds a fit,
 * otherwise numbers it and adds a key line below the sheet, which makes the picture taller.
 */
#include "report/build_drawing.h"

#include <algorithm>
#include <cmath>

#include "report/number_text.h"
#include "report/svg_writer.h"
#include "report/text_width.h"
#include "report/wording.h"

namespace {

const std::string kWood = "#ecd9b4";
const std::string kInk = "#333333";
const std::string kAlert = "#c0392b";
const std::string kDim = "#1f5f99";

std::string mm_text(double v) { return fixed_text(v, 0) + " mm"; }

// Its spaces made no-break spaces: wrapping keeps it on one line.
std::string unbroken(const std::string& text) {
  std::string out;
  // Only the ASCII space is replaced, each by the two-byte UTF-8 no-break space, so the text grows
  // by one byte per space.
  for (char c : text) out += c == ' ' ? std::string("\xC2\xA0") : std::string(1, c);
  return out;
}

bool bad(const BaffleHole& h) { return h.outside || h.near_edge || h.near_hole; }

}  // namespace

bool boxes_meet(const DrawnBox& a, const DrawnBox& b) {
  // Strict comparisons: boxes that only share an edge, such as {0,0,10,10} and {10,0,20,10}, do
  // not meet.
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

bool box_meets_hole(const DrawnBox& box, const DrawnHole& hole) {
  if (!hole.round) return boxes_meet(box, {hole.x0, hole.y0, hole.x1, hole.y1});
  const double cx = (hole.x0 + hole.x1) / 2, cy = (hole.y0 + hole.y1) / 2;
  // The radius comes from the width alone, so a round hole is taken as a circle.
  const double r = (hole.x1 - hole.x0) / 2;
  // Clamping the centre into the box gives the box's nearest point to it; for centre (0,0), radius
  // 5 and a box starting at x 3, the nearest point is (3,0) at distance 3, so they meet. A centre
  // inside the box gives distance 0, which meets any positive radius.
  const double nx = std::clamp(cx, box.x0, box.x1), ny = std::clamp(cy, box.y0, box.y1);
  return std::hypot(nx - cx, ny - cy) < r;
}

namespace {

// The box a line of text takes, drawn at `at` (its baseline) with `anchor`.
DrawnBox text_box(const std::string& text, SvgPoint at, double size, SvgAnchor anchor) {
  const double w = text_width(text, size);
  const double x0 = anchor == SvgAnchor::start    ? at.x
                    : anchor == SvgAnchor::middle ? at.x - w / 2
                                                  : at.x - w;
  // The box runs from 0.8 of the size above the baseline to 0.25 below; size 10 at y 100 spans y
  // 92 to 102.5.
  return {x0, at.y - 0.8 * size, x0 + w, at.y + 0.25 * size};
}

struct Placer {
  DrawnBox bounds;
  DrawnBox panel;  // a label is wholly on it or wholly off it, across no edge
  std::vector<DrawnHole> holes;
  std::vector<DrawnBox> taken;  // the labels placed, and the dimension lines

  // A label must lie inside bounds and either sit at least 2 px inside the panel's edges or stay
  // clear of the panel grown by 2 px, so none lies across or hugs a panel edge.
  bool free(const DrawnBox& b) const {
    if (b.x0 < bounds.x0 || b.y0 < bounds.y0 || b.x1 > bounds.x1 || b.y1 > bounds.y1) return false;
    const bool on = b.x0 >= panel.x0 + 2 && b.x1 <= panel.x1 - 2 && b.y0 >= panel.y0 + 2 &&
                    b.y1 <= panel.y1 - 2;
    if (!on && boxes_meet(b, {panel.x0 - 2, panel.y0 - 2, panel.x1 + 2, panel.y1 + 2})) return false;
    for (const DrawnHole& h : holes)
      if (box_meets_hole(b, h)) return false;
    for (const DrawnBox& t : taken)
      if (boxes_meet(b, t)) return false;
    return true;
  }

  // The first of the places offered where the label is clear of the holes,
  // the other labels and the picture's edges; failing all, the nearest clear
  // place around the first one; failing that, the first one.
  void place(Svg& svg, const std::string& text, const SvgTextStyle& style,
             const std::vector<SvgPoint>& offered) {
    // Draws and records the label only where its box is free, so a failed try leaves no trace.
    const auto try_at = [&](SvgPoint at, SvgAnchor anchor) {
      const DrawnBox b = text_box(text, at, style.size, anchor);
      if (!free(b)) return false;
      SvgTextStyle s = style;
      s.anchor = anchor;
      svg_text(svg, at, text, s);
      taken.push_back(b);
      return true;
    };
    for (SvgPoint at : offered)
      if (try_at(at, style.anchor)) return;
    // offered must hold at least one place, as front() needs it; every caller here passes one or
    // more.
    const SvgPoint first = offered.front();
    // Rings of radius 6, 12 and so on up to 156 px, each tried in 16 directions 22.5° apart
    // starting to the right, 416 tries in all, all with the style's anchor.
    for (double d = 6; d <= 160; d += 6)
      for (int k = 0; k < 16; ++k) {
        const double a = k * 3.14159265358979 / 8;
        if (try_at({first.x + d * std::cos(a), first.y + d * std::sin(a)}, style.anchor)) return;
      }
    // A forced label is still recorded, so later labels steer clear of it.
    svg_text(svg, first, text, style);
    taken.push_back(text_box(text, first, style.size, style.anchor));
  }
};

}  // namespace

std::string baffle_svg(const BaffleLayout& b, const std::string& title) {
  // Written with ! so that NaN sides are refused too; the sum catches an infinite side.
  if (!(b.width_mm > 0) || !(b.height_mm > 0) || !std::isfinite(b.width_mm + b.height_mm))
    return "";
  // The panel is fitted into 250 by 380 px keeping its proportions: 400 by 600 mm gives min(0.625,
  // 0.633) = 0.625 px/mm, so 250 by 375 px.
  const double scale = std::min(250.0 / b.width_mm, 380.0 / b.height_mm);
  // The 64 px side margins leave room for the height label and for distance labels set out beyond
  // an edge.
  const double left = 64, top = 30;
  const double w = b.width_mm * scale, h = b.height_mm * scale;
  // Model (mm, y up from the lower left corner) to the picture.
  const auto at = [&](double x_mm, double y_mm) {
    return SvgPoint{left + x_mm * scale, top + h - y_mm * scale};
  };
  const double picture_w = left + w + 64, picture_h = top + h + 40;
  Svg svg = svg_begin(picture_w, picture_h, title);
  svg_group_begin(svg, "defletor");
  const SvgStroke edge{kInk, 1.5, ""};
  svg_rect(svg, {left, top}, w, h, kWood, &edge);
  const double wall = std::isfinite(b.wall_mm) ? b.wall_mm * scale : 0;
  const SvgStroke inner{"#8a7a5a", 1, "4 3"};
  // The inner outline, one wall thickness in, is drawn only where it still leaves an inner
  // rectangle.
  if (wall > 0 && 2 * wall < std::min(w, h))
    svg_rect(svg, {left + wall, top + wall}, w - 2 * wall, h - 2 * wall, "none", &inner);

  // The holes first; the labels then go where they cover none of them and
  // no other label.
  Placer placer;
  placer.bounds = {1, 1, picture_w - 1, picture_h - 1};
  placer.panel = {left, top, left + w, top + h};
  const SvgStroke dim_line{kDim, 0.8, "2 2"};
  struct Hole {
    // holes and placer.holes receive one entry per drawn hole, in the same order, so index i names
    // the same hole in both; blocked and the label loop rely on this.
    const BaffleHole* hole;
    SvgPoint c;
    double r;  // a round hole's radius in px
  };
  std::vector<Hole> holes;
  for (const BaffleHole& hole : b.holes) {
    // A hole with any non-finite figure is left out of the picture and of both lists.
    if (!std::isfinite(hole.x_mm + hole.y_mm + hole.width_mm + hole.height_mm)) continue;
    const bool alert = bad(hole);
    const bool estimated = hole.kind == BaffleHoleKind::driver && b.cutout_estimated;
    const SvgStroke stroke{alert ? kAlert : kInk, alert ? 2.0 : 1.2, estimated ? "6 3" : ""};
    const SvgPoint c = at(hole.x_mm, hole.y_mm);
    if (hole.kind == BaffleHoleKind::slot) {
      // The slot's upper left corner in the picture is its model centre moved half a width left
      // and half a height up, which the flip turns into the smaller y.
      const SvgPoint corner = at(hole.x_mm - hole.width_mm / 2, hole.y_mm + hole.height_mm / 2);
      const double sw = hole.width_mm * scale, sh = hole.height_mm * scale;
      svg_rect(svg, corner, sw, sh, "#ffffff", &stroke);
      placer.holes.push_back({false, corner.x, corner.y, corner.x + sw, corner.y + sh});
      holes.push_back({&hole, c, 0});
      continue;
    }
    const double r = hole.width_mm / 2 * scale;
    svg_circle(svg, c, r, "#ffffff", &stroke);
    placer.holes.push_back({true, c.x - r, c.y - r, c.x + r, c.y + r});
    holes.push_back({&hole, c, r});
  }
  // The dimension lines of the round holes: each one's distance to the
  // left edge, or to the right one where another hole stands in the way
  // (none where both are blocked: the caption gives them all), and to the
  // nearer of the top and the bottom.
  const auto blocked = [&](const Hole& self, double x0, double x1, double y0, double y1) {
    // A band one pixel either side of the line is tested against every other hole's box or circle;
    // self is excluded by address, so it must be an element of holes.
    const DrawnBox band{std::min(x0, x1), std::min(y0, y1) - 1, std::max(x0, x1), std::max(y0, y1) + 1};
    for (std::size_t i = 0; i < holes.size(); ++i)
      if (&holes[i] != &self && box_meets_hole(band, placer.holes[i])) return true;
    return false;
  };
  std::vector<int> side(holes.size(), 0);  // -1 left, +1 right, 0 none
  std::vector<bool> upright_line(holes.size(), false);
  for (std::size_t i = 0; i < holes.size(); ++i) {
    const Hole& k = holes[i];
    if (k.hole->kind == BaffleHoleKind::slot) continue;
    if (!blocked(k, left, k.c.x - k.r, k.c.y, k.c.y)) {
      side[i] = -1;
      svg_line(svg, {left, k.c.y}, {k.c.x - k.r, k.c.y}, dim_line);
      // Each line is recorded as a 1 px wide box so labels are not laid across it.
      placer.taken.push_back({left, k.c.y - 0.5, k.c.x - k.r, k.c.y + 0.5});
    } else if (!blocked(k, k.c.x + k.r, left + w, k.c.y, k.c.y)) {
      side[i] = 1;
      svg_line(svg, {k.c.x + k.r, k.c.y}, {left + w, k.c.y}, dim_line);
      placer.taken.push_back({k.c.x + k.r, k.c.y - 0.5, left + w, k.c.y + 0.5});
    }
    // A hole as far from the top as from the bottom is measured to the top.
    const bool up = k.hole->top_mm <= k.hole->bottom_mm;
    const double edge_y = up ? top : top + h, hole_y = up ? k.c.y - k.r : k.c.y + k.r;
    if (!blocked(k, k.c.x, k.c.x, edge_y, hole_y)) {
      upright_line[i] = true;
      svg_line(svg, {k.c.x, edge_y}, {k.c.x, hole_y}, dim_line);
      placer.taken.push_back({k.c.x - 0.5, std::min(edge_y, hole_y), k.c.x + 0.5, std::max(edge_y, hole_y)});
    }
  }
  // The panel's sides.
  const SvgTextStyle dim{kBaffleLabelSize, SvgAnchor::middle, kDim, false};
  // The width label has one offer, 10 px above the top edge; the height label, right-aligned left
  // of the panel, has three heights.
  placer.place(svg, mm_text(b.width_mm), dim, {{left + w / 2, top - 10}});
  placer.place(svg, mm_text(b.height_mm), {kBaffleLabelSize, SvgAnchor::end, kDim, false},
               {{left - 6, top + h / 2 + 4}, {left - 6, top + h / 2 - 14}, {left - 6, top + h / 2 + 22}});
  const double size = kBaffleLabelSize;
  for (const Hole& k : holes) {
    const BaffleHole& hole = *k.hole;
    const bool alert = bad(hole);
    const SvgTextStyle label{size, SvgAnchor::middle, alert ? kAlert : kInk, false};
    const SvgPoint c = k.c;
    if (hole.kind == BaffleHoleKind::slot) {
      const double half_h = hole.height_mm / 2 * scale, half_w = hole.width_mm / 2 * scale;
      placer.place(svg, slot_hole_label(hole.height_mm, hole.width_mm), label,
                   {{c.x, c.y - half_h - 4}, {c.x, c.y + half_h + size + 2},
                    {c.x, c.y - half_h - 4 - size * 1.2}, {c.x - half_w, c.y - half_h - 4}});
      continue;
    }
    const bool estimated = hole.kind == BaffleHoleKind::driver && b.cutout_estimated;
    const double r = k.r;
    // The baseline is lowered by 0.35 of the size so the text's middle sits on the hole's centre
    // line.
    const double mid_y = c.y + size * 0.35;
    // Its size beside it.
    placer.place(svg, round_hole_label(hole.width_mm, estimated),
                 {size, SvgAnchor::start, label.colour, false},
                 {{c.x + r + 5, mid_y},
                  {c.x + r * 0.72 + 4, c.y - r * 0.72 - 3},
                  {c.x + r * 0.72 + 4, c.y + r * 0.72 + size},
                  {c.x + 5, c.y + r + size + 2},
                  {c.x + 5, c.y - r - 4}});
    // The distance to the left (or right) edge over its line, or under
    // it, or out beyond the edge.
    const std::size_t i = static_cast<std::size_t>(&k - holes.data());
    if (side[i] != 0) {
      const bool on_left = side[i] < 0;
      const double mid_x = on_left ? (left + c.x - r) / 2 : (c.x + r + left + w) / 2;
      // The outside places sit 16 px beyond the panel edge on the line's side.
      const double out_x = on_left ? left - 16 : left + w + 16;
      placer.place(svg, fixed_text(on_left ? hole.left_mm : hole.right_mm, 0), dim,
                   {{mid_x, c.y - 4}, {mid_x, c.y + size + 2}, {out_x, c.y - 4},
                    {out_x, c.y + size + 2}});
    }
    if (!upright_line[i]) continue;
    // The distance to the top or the bottom beside its line.
    const bool up = hole.top_mm <= hole.bottom_mm;
    const double edge_y = up ? top : top + h;
    const double hole_y = up ? c.y - r : c.y + r;
    // The midpoint of the line, lowered like mid_y so the text is centred on it.
    const double line_mid = (edge_y + hole_y) / 2 + size * 0.35;
    const std::string v = fixed_text(up ? hole.top_mm : hole.bottom_mm, 0);
    placer.place(svg, v, {size, SvgAnchor::start, kDim, false},
                 {{c.x + 4, line_mid}, {c.x - 4 - text_width(v, size), line_mid},
                  {c.x + 4, up ? top - 2 : top + h + size + 2},
                  {c.x + 4, line_mid - size}, {c.x + 4, line_mid + size}});
  }
  svg_group_end(svg);
  return svg_end(svg);
}

std::vector<PieceLabel> piece_labels(const std::string& name, const std::string& size_text,
                                     double width_px, double height_px) {
  std::vector<PieceLabel> out;
  // The larger size is tried first, and each size flat before upright; upright is tried only on
  // pieces taller than they are wide.
  for (double size : {kSheetLabelSize + 1, kSheetLabelSize}) {
    for (bool upright : {false, true}) {
      if (upright && height_px <= width_px) continue;
      // room is the extent along the text less 6 px and depth the extent across it less 4 px; a
      // flat 80 by 30 px piece gives 74 px of room and 26 px of depth.
      const double room = (upright ? height_px : width_px) - 6;
      const double depth = (upright ? width_px : height_px) - 4;
      PieceLabel label;
      label.size = size;
      label.upright = upright;
      for (const std::string& text : {name, size_text})
        for (std::string& line : wrap_at_spaces(text, size, room)) label.lines.push_back(line);
      bool fits = label.lines.size() * size * kSheetLineHeight <= depth;
      // Each line is also measured, since wrapping at spaces can leave a word wider than the room.
      for (const std::string& line : label.lines) fits = fits && text_width(line, size) <= room;
      // The first fit is returned alone; an empty result means nothing fits, and the caller
      // numbers the piece.
      if (fits) return {label};
    }
  }
  return out;
}

std::string sheet_svg(const SheetLayout& layout, const std::vector<SheetPiece>& pieces, int sheet,
                      const std::string& title) {
  // An out-of-range sheet, or a sheet length that is not positive (NaN included), gives an empty
  // picture.
  if (sheet < 0 || sheet >= layout.sheet_count() || !(layout.sheet_length_mm > 0)) return "";
  // The sheet's length is fitted to 640 px: 2440 mm gives about 0.262 px/mm, so a 1220 mm width is
  // drawn 320 px high.
  const double scale = 640.0 / layout.sheet_length_mm;
  const double left = 10, top = 10;
  const double w = 640, h = layout.sheet_width_mm * scale;
  // Pieces too small for their label at a readable size carry a number,
  // and the key under the sheet says what each number is.
  struct Piece {
    SvgPoint corner;
    double width, height;
    std::vector<PieceLabel> label;  // empty: numbered
    std::string key;
  };
  std::vector<Piece> drawn;
  std::vector<std::string> key_lines;
  const SvgTextStyle key_style{kSheetLabelSize + 1, SvgAnchor::start, kInk, false};
  int numbered = 0;
  for (const PlacedPiece& p : layout.placed) {
    // Pieces of other sheets and piece indexes beyond pieces are skipped.
    if (p.sheet != sheet || p.piece >= pieces.size()) continue;
    const SheetPiece& s = pieces[p.piece];
    Piece piece{{left + p.x_mm * scale, top + p.y_mm * scale}, p.along_mm * scale,
                p.across_mm * scale, {}, ""};
    // A label wraps between its parts, never inside the design's name or
    // the size's "length × width".
    const std::string name = panel_name(s.panel) + " · " + unbroken(design_name(s.design));
    std::string size_text = piece_size_label(s.length_mm, s.width_mm, p.rotated);
    // " × " is four bytes, two spaces around the sign's two UTF-8 bytes, so times + 4 takes the
    // text through the second space; making that part unbroken keeps the length, the sign and the
    // next word on one line.
    const std::size_t times = size_text.find(" × ");
    if (times != std::string::npos)
      size_text = unbroken(size_text.substr(0, times + 4)) + size_text.substr(times + 4);
    piece.label = piece_labels(name, size_text, piece.width, piece.height);
    if (piece.label.empty()) {
      // Numbers restart at 1 on each sheet and count only the pieces without a label.
      piece.key = std::to_string(++numbered);
      for (std::string& line :
           wrap_at_spaces(piece.key + ": " + name + ", " + size_text, key_style.size, w))
        key_lines.push_back(line);
    }
    drawn.push_back(piece);
  }
  const double key_line = key_style.size * kSheetLineHeight;
  // The key adds a 6 px gap and one line height per key line below the sheet; with no key the
  // picture keeps the sheet's height plus margins.
  const double key_height = key_lines.empty() ? 0 : 6 + key_line * key_lines.size();
  Svg svg = svg_begin(w + 2 * left, h + 2 * top + key_height, title);
  svg_group_begin(svg, "chapa");
  const SvgStroke edge{kInk, 1.5, ""};
  svg_rect(svg, {left, top}, w, h, "#cfe0c8", &edge);
  const SvgStroke piece_edge{kInk, 1, ""};
  for (const Piece& p : drawn) {
    svg_rect(svg, p.corner, p.width, p.height, kWood, &piece_edge);
    const double cx = p.corner.x + p.width / 2, cy = p.corner.y + p.height / 2;
    if (p.label.empty()) {
      const bool upright = p.height > p.width;
      // The 0.35 size offset centres the number across its reading direction, which is x for text
      // turned by -90°.
      svg_text(svg, {cx + (upright ? kSheetLabelSize * 0.35 : 0), cy + (upright ? 0 : kSheetLabelSize * 0.35)},
               p.key, {kSheetLabelSize, SvgAnchor::middle, kInk, true, upright ? -90.0 : 0.0});
      continue;
    }
    const PieceLabel& label = p.label.front();
    const double line = label.size * kSheetLineHeight;
    // The block of lines is centred on the piece: with 3 lines of height L the offsets are -L, 0
    // and L, each lowered by 0.35 of the size.
    const double first = -line * (label.lines.size() - 1) / 2 + label.size * 0.35;
    for (std::size_t k = 0; k < label.lines.size(); ++k) {
      const double along = first + line * k;
      const SvgPoint at = label.upright ? SvgPoint{cx + along, cy} : SvgPoint{cx, cy + along};
      svg_text(svg, at, label.lines[k],
               {label.size, SvgAnchor::middle, kInk, false, label.upright ? -90.0 : 0.0});
    }
  }
  for (std::size_t k = 0; k < key_lines.size(); ++k)
    svg_text(svg, {left, top + h + 6 + key_line * (k + 1) - 3}, key_lines[k], key_style);
  svg_group_end(svg);
  return svg_end(svg);
}
