// The build plan. The box is sized on its gross volume, so that after the
// ducts and the driver take their share the air inside is the net volume
// the design asked for. The front and back panels cover the whole box, the
// sides fit between them and the top and bottom between all four.
#include "model/build_plan.h"

#include <cmath>
#include <numbers>

#include "model/builder_checks.h"
#include "model/finite.h"

BuildPlan build_plan(const BuildInput& in) {
  BuildPlan p{};
  p.duct_fit = DuctFit::none;
  const bool duct_usable =
      in.vented && in.qt > 0 && positive(in.dport_cm) && std::isfinite(in.lport_cm);

  if (!in.vented) {
    p.duct_volume_litres = 0.0;
  } else if (duct_usable) {
    const double r = in.dport_cm / 2.0;
    p.duct_volume_litres =
        in.lport_cm > 0
            ? static_cast<double>(in.qt) * std::numbers::pi * r * r * in.lport_cm / 1000.0
            : 0.0;
    if (!std::isfinite(p.duct_volume_litres)) p.duct_volume_litres = kNaN;
  } else {
    p.duct_volume_litres = kNaN;
  }

  p.gross_litres = positive(in.vb_litres) && not_negative(in.displacement_litres)
                       ? in.vb_litres + p.duct_volume_litres + in.displacement_litres
                       : kNaN;
  if (!std::isfinite(p.gross_litres)) p.gross_litres = kNaN;

  const BoxDimensions dims = box_dimensions(p.gross_litres, in.wall_mm);
  p.inner_depth_cm = dims.inner_cm[0];
  p.inner_width_cm = dims.inner_cm[1];
  p.inner_height_cm = dims.inner_cm[2];
  p.outer_depth_cm = dims.outer_cm[0];
  p.outer_width_cm = dims.outer_cm[1];
  p.outer_height_cm = dims.outer_cm[2];
  p.front_back = Panel{p.outer_width_cm, p.outer_height_cm, 2};
  p.sides = Panel{p.inner_depth_cm, p.outer_height_cm, 2};
  p.top_bottom = Panel{p.inner_depth_cm, p.inner_width_cm, 2};

  p.cone_diameter_cm = positive(in.sd_cm2) ? 2.0 * std::sqrt(in.sd_cm2 / std::numbers::pi) : kNaN;
  p.baffle_narrow = p.inner_width_cm < kBaffleMargin * p.cone_diameter_cm;  // false on NaN

  p.duct_needs_cm = kNaN;
  p.duct_negative = false;
  p.duct_shorter_than_wall = false;
  p.duct_shorter_than_diameter = false;
  if (!duct_usable) return p;
  const double l = in.lport_cm;
  p.duct_needs_cm = l + in.dport_cm;
  if (!std::isfinite(p.duct_needs_cm)) p.duct_needs_cm = kNaN;
  p.duct_negative = l < 0;
  p.duct_shorter_than_wall = not_negative(in.wall_mm) && l < in.wall_mm / 10.0;
  p.duct_shorter_than_diameter = l < in.dport_cm;
  p.duct_fit = duct_fit_in(p, p.duct_needs_cm);
  return p;
}

DuctFit duct_fit_in(const BuildPlan& p, double needs_cm) {
  if (std::isnan(p.inner_depth_cm) || std::isnan(needs_cm)) return DuctFit::none;
  if (needs_cm <= p.inner_depth_cm) return DuctFit::straight;
  if (needs_cm <= p.inner_width_cm) return DuctFit::along_width;
  if (needs_cm <= p.inner_height_cm) return DuctFit::along_height;
  return DuctFit::needs_bend;
}
