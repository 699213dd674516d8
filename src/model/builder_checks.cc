// Duct checks. The duct rule (model/duct_rule.h) is the Helmholtz
// resonator's effective length less each duct's end correction, so each
// duct's air column is its length plus that correction, and the speed of
// sound is the one the rule's constant implies.
#include "model/builder_checks.h"

#include <cmath>
#include <limits>

#include "model/duct_rule.h"

#include "model/finite.h"

DuctCheck check_duct(double dport_cm, int qt, double lport_cm, double vb_litres) {
  const DuctCheck none{kNaN, kNaN, kNaN, kNaN};
  if (!positive(dport_cm) || qt <= 0 || !std::isfinite(lport_cm) || !positive(vb_litres))
    return none;
  DuctCheck out;
  out.equivalent_diameter_cm = dport_cm * std::sqrt(static_cast<double>(qt));
  out.end_correction_cm = kDuctEndCorrection * dport_cm;
  // Beyond about 1e305 L the volume has no size in cm^3.
  if (!positive(out.equivalent_diameter_cm) || !std::isfinite(vb_litres * 1000.0)) return none;
  const double effective = lport_cm + out.end_correction_cm;
  const double resonance = duct_sound_speed_cm_per_s() / (2.0 * effective);
  if (positive(effective) && positive(resonance)) {
    out.effective_length_cm = effective;
    out.pipe_resonance_hz = resonance;
  } else {
    out.effective_length_cm = kNaN;
    out.pipe_resonance_hz = kNaN;
  }
  return out;
}
