// The slot duct. A rigid wall mirrors the slot lying on it, so the slot and
// its image are one opening of twice the area in twice the volume: the
// round-duct rule for that opening's equivalent diameter De = 2 sqrt(2S/pi)
// in 2 Vb gives K De^2 / (Fb^2 2 Vb) - k De = (4K/pi) S / (Fb^2 Vb) - k De,
// the same Helmholtz air column as the slot's own area, with the end
// correction of the mirrored opening.
#include "model/slot_duct.h"

#include <cmath>
#include <numbers>

#include "model/duct_rule.h"
#include "model/finite.h"

namespace {



// K n d^2 with n d^2 = 4 S / pi.
double column_factor(double area_cm2) {
  return kDuctRuleFactor * 4.0 * area_cm2 / std::numbers::pi;
}

}  // namespace

double slot_end_correction_cm(double area_cm2) {
  if (!positive(area_cm2)) return kNaN;
  return finite_or_nan(kDuctEndCorrection * 2.0 * std::sqrt(2.0 * area_cm2 / std::numbers::pi));
}

double slot_length_cm(double width_cm, double height_cm, double fb_hz, double vb_litres) {
  if (!positive(width_cm) || !positive(height_cm) || !positive(fb_hz) || !positive(vb_litres))
    return kNaN;
  const double area = width_cm * height_cm;
  return finite_or_nan(column_factor(area) / ((fb_hz * fb_hz) * vb_litres) -
                       slot_end_correction_cm(area));
}

double slot_tuning_hz(double width_cm, double height_cm, double length_cm, double vb_litres) {
  if (!positive(width_cm) || !positive(height_cm) || !std::isfinite(length_cm) ||
      !positive(vb_litres))
    return kNaN;
  const double area = width_cm * height_cm;
  const double column = length_cm + slot_end_correction_cm(area);
  if (!positive(column)) return kNaN;
  return finite_or_nan(std::sqrt(column_factor(area) / (vb_litres * column)));
}

SlotDuct slot_duct(const SlotInput& in) {
  SlotDuct s;
  const bool given = !std::isnan(in.height_cm);
  if (!positive(in.inner_width_cm) || !positive(in.inner_depth_cm) ||
      !positive(in.inner_height_cm) || !positive(in.fb_hz) || !positive(in.vb_litres))
    return s;
  if (given ? !positive(in.height_cm) : !positive(in.round_area_cm2)) return s;
  const double w = in.inner_width_cm;
  double h = in.height_cm;
  if (!given) {
    h = in.round_area_cm2 / w;
    if (w > kSlotMaxAspect * h) {
      h = w / kSlotMaxAspect;
      s.area_grown = true;
    }
  }
  s.width_cm = w;
  s.height_cm = h;
  s.height_given = given;
  s.area_cm2 = finite_or_nan(w * h);
  s.aspect_high = given && w > kSlotMaxAspect * h;
  s.too_tall = 2.0 * h > in.inner_height_cm;
  s.end_correction_cm = slot_end_correction_cm(s.area_cm2);
  s.length_cm = slot_length_cm(w, h, in.fb_hz, in.vb_litres);
  if (std::isnan(s.length_cm) || !(std::isfinite(in.wall_mm) && in.wall_mm >= 0)) return s;
  const double l = s.length_cm;
  s.volume_litres = l > 0 ? finite_or_nan(w * (h + in.wall_mm / 10.0) * l / 1000.0) : 0.0;
  s.fits_straight = l + h <= in.inner_depth_cm;
  s.fits_folded = l <= (in.inner_depth_cm - h) + (in.inner_height_cm - 2.0 * h);
  return s;
}
