// Duct and box checks. The duct rule (model/duct_rule.h) is the Helmholtz
// resonator's effective length less each duct's end correction, so each
// duct's air column is its length plus that correction, and the speed of
// sound is the one the rule's constant implies.
#include "model/builder_checks.h"

#include <cmath>
#include <limits>

#include "model/duct_rule.h"

#include "model/finite.h"

namespace {

constexpr double kShortSide = 0.618;          // box sides relative to the middle one
constexpr double kLongSide = 1.618;

}  // namespace

DuctCheck check_duct(double dport_cm, int qt, double lport_cm, double vb_litres) {
  const DuctCheck none{kNaN, kNaN, kNaN, kNaN, false, kNaN, false, false};
  if (!positive(dport_cm) || qt <= 0 || !std::isfinite(lport_cm) || !positive(vb_litres))
    return none;
  DuctCheck out;
  out.equivalent_diameter_cm = dport_cm * std::sqrt(static_cast<double>(qt));
  out.end_correction_cm = kDuctEndCorrection * dport_cm;
  out.cube_side_cm = std::cbrt(vb_litres * 1000.0);
  if (!positive(out.equivalent_diameter_cm) || !positive(out.cube_side_cm)) return none;
  out.negative_length = lport_cm < 0;
  out.too_long = lport_cm > out.cube_side_cm;
  const double effective = lport_cm + out.end_correction_cm;
  const double resonance = duct_sound_speed_cm_per_s() / (2.0 * effective);
  if (positive(effective) && positive(resonance)) {
    out.effective_length_cm = effective;
    out.pipe_resonance_hz = resonance;
    out.resonance_low = resonance < kPipeResonanceLimitHz;
  } else {
    out.effective_length_cm = kNaN;
    out.pipe_resonance_hz = kNaN;
  }
  return out;
}

BoxDimensions box_dimensions(double vb_litres, double wall_mm) {
  BoxDimensions out{{kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN}};
  if (!positive(vb_litres)) return out;
  // x^3 * 0.618 * 1.618 = vb * 1000 cm^3.
  const double x = std::cbrt(vb_litres * 1000.0 / (kShortSide * kLongSide));
  const double ratio[3] = {kShortSide, 1.0, kLongSide};
  for (int i = 0; i < 3; ++i) out.inner_cm[i] = ratio[i] * x;
  if (!positive(out.inner_cm[0]) || !positive(out.inner_cm[2])) {
    for (double& v : out.inner_cm) v = kNaN;
    return out;
  }
  if (!(std::isfinite(wall_mm) && wall_mm >= 0)) return out;
  for (int i = 0; i < 3; ++i) out.outer_cm[i] = out.inner_cm[i] + 2.0 * wall_mm / 10.0;
  return out;
}
