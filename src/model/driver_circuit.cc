// The equivalent circuit of one woofer in a sealed or vented box, on the
// mechanical side: the cone's impedance Zm = s Mms + Rmt + 1/(s Cms) plus
// the box's acoustic impedance seen through the cone area, Sd^2 Z_AB. With
// the box written as an admittance Y_AB = 1/Z_AB (box compliance, port mass
// and leakage in parallel) the lossless box at Fb (Y_AB = 0) needs no
// special case:
//   u   = F / (Zd + Sd^2 / Y_AB) = F Y_AB / (Zd Y_AB + Sd^2),
//   p_B = Sd u / Y_AB            = Sd F / (Zd Y_AB + Sd^2),
// Zd = s Mms + Rmt + 1/(s Cms). See docs/model.md.
#include "model/driver_circuit.h"

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

#include "model/duct_rule.h"
#include "model/finite.h"

namespace {

using Complex = std::complex<double>;

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kPi = std::numbers::pi;
// The SPL and the port flow do not depend on the cone area; without one the
// circuit is solved with this one (cm^2) and the excursion is not given.
constexpr double kNominalSdCm2 = 100.0;

bool driver_usable(const Driver& d) {
  return positive(d.fs) && positive(d.qts) && positive(d.vas) && positive(d.qes);
}

}  // namespace

double sound_speed_m_per_s() { return duct_sound_speed_cm_per_s() / 100.0; }

// Cms from VAS = rho0 c^2 Sd^2 Cms, Mms from the free-air resonance,
// Bl^2/Re from QES = ws Mms Re / Bl^2 and Rmt from QTS = ws Mms / Rmt.
DriverMechanics driver_mechanics(const Driver& d, double sd_cm2) {
  const DriverMechanics none{kNaN, kNaN, kNaN, kNaN, kNaN};
  if (!driver_usable(d) || !positive(sd_cm2)) return none;
  const double c = sound_speed_m_per_s();
  const double ws = kTwoPi * d.fs;
  DriverMechanics m;
  m.sd_m2 = sd_cm2 * 1e-4;
  m.cms = d.vas * 1e-3 / (kAirDensity * c * c * m.sd_m2 * m.sd_m2);
  m.mms = 1.0 / (ws * ws * m.cms);
  m.bl2_over_re = ws * m.mms / d.qes;
  m.rmt = ws * m.mms / d.qts;
  for (double v : {m.sd_m2, m.cms, m.mms, m.bl2_over_re, m.rmt})
    if (!positive(v)) return none;
  return m;
}

double reference_efficiency(const Driver& d) {
  if (!positive(d.fs) || !positive(d.vas) || !positive(d.qes)) return kNaN;
  const double c = sound_speed_m_per_s();
  const double eta =
      4.0 * kPi * kPi * d.fs * d.fs * d.fs * (d.vas * 1e-3) / (c * c * c * d.qes);
  return positive(eta) ? eta : kNaN;
}

// The acoustic power eta0 * 1 W spread over the half sphere of 1 m gives
// p^2 = eta0 rho0 c / (2 pi).
double sensitivity_db(const Driver& d) {
  const double eta = reference_efficiency(d);
  if (std::isnan(eta)) return kNaN;
  const double c = sound_speed_m_per_s();
  return finite_or_nan(10.0 * std::log10(eta * kAirDensity * c /
                                         (kTwoPi * kReferencePressure * kReferencePressure)));
}

double sensitivity_2v83_db(const Driver& d, double re_ohm) {
  if (!positive(re_ohm)) return kNaN;
  return finite_or_nan(sensitivity_db(d) + 10.0 * std::log10(2.83 * 2.83 / re_ohm));
}

CircuitPoint circuit_at(const Driver& d, const Box& b, double ql, double sd_cm2, double power_w,
                        double f_hz) {
  const CircuitPoint none{kNaN, kNaN, kNaN};
  const bool vented = b.kind == BoxKind::vented;
  if (!driver_usable(d) || !positive(b.vb) || !positive(power_w) || !positive(f_hz)) return none;
  if (vented && (!positive(b.fb) || !(ql > 0 && !std::isnan(ql)))) return none;
  const bool has_sd = positive(sd_cm2);
  const DriverMechanics m = driver_mechanics(d, has_sd ? sd_cm2 : kNominalSdCm2);
  if (std::isnan(m.sd_m2)) return none;

  const InductanceUse le = inductance_use(d);
  if (le == InductanceUse::invalid || (le == InductanceUse::used && std::isnan(mechanical_q(d))))
    return none;

  const double c = sound_speed_m_per_s();
  const double w = kTwoPi * f_hz;
  const Complex s(0.0, w);
  const double cab = b.vb * 1e-3 / (kAirDensity * c * c);
  double map = kNaN;
  Complex y = s * cab;
  if (vented) {
    const double wb = kTwoPi * b.fb;
    map = 1.0 / (wb * wb * cab);
    y += 1.0 / (s * map);
    if (!std::isinf(ql)) y += wb * cab / ql;  // 1/R_AL, R_AL = QL/(wb C_AB)
  }
  // The same steps for a real force (no inductance: the figures stay those
  // of the circuit without it, to the bit) and a complex one.
  const auto solve = [&](auto force, Complex zd) {
    const Complex den = zd * y + m.sd_m2 * m.sd_m2;
    const Complex u = force * y / den;            // cone velocity, RMS
    const Complex pb = m.sd_m2 * force / den;     // box pressure, RMS
    const Complex u0 = pb * s * cab;              // Ud - Up - UL
    const double p = kAirDensity * w * std::abs(u0) / kTwoPi;

    CircuitPoint out;
    out.spl_db = finite_or_nan(20.0 * std::log10(p / kReferencePressure));
    out.excursion_mm = has_sd ? finite_or_nan(std::sqrt(2.0) * std::abs(u) / w * 1000.0) : kNaN;
    out.port_flow_m3s = vented ? finite_or_nan(std::sqrt(2.0) * std::abs(pb / (s * map))) : kNaN;
    return out;
  };
  if (le == InductanceUse::none) {
    const double force = std::sqrt(m.bl2_over_re * power_w);  // RMS
    return solve(force, s * m.mms + m.rmt + 1.0 / (s * m.cms));
  }
  // The coil Ze = Re (1 + j w Le/Re) drives the cone with Bl V/Ze and damps
  // it with Bl^2/Ze in place of Bl^2/Re; the mechanical losses are what is
  // left of Rmt, Rms = Rmt - Bl^2/Re = ws Mms/QMS.
  const Complex ze = Complex(1.0, w * d.le_mh * 1e-3 / d.re_ohm);  // Ze/Re
  const Complex force = std::sqrt(m.bl2_over_re * power_w) / ze;
  const double rms = m.rmt - m.bl2_over_re;
  return solve(force, s * m.mms + rms + m.bl2_over_re / ze + 1.0 / (s * m.cms));
}

CircuitPoint circuit_at(const Driver& d, const Box& b, double ql, double sd_cm2, double power_w,
                        double f_hz, const InputFilter& filter) {
  const CircuitPoint none{kNaN, kNaN, kNaN};
  if (!input_filter_valid(filter)) return none;
  CircuitPoint out = circuit_at(driver_through(d, filter), b, ql, sd_cm2, power_w, f_hz);
  const double gain =
      std::abs(filter_response(filter, f_hz)) * series_drive_factor(filter.series);
  if (!positive(gain)) return none;
  out.spl_db = finite_or_nan(out.spl_db + 20.0 * std::log10(gain));
  out.excursion_mm = finite_or_nan(out.excursion_mm * gain);
  out.port_flow_m3s = finite_or_nan(out.port_flow_m3s * gain);
  return out;
}

double port_air_speed_ms(double port_flow_m3s, long long qt, double dport_cm) {
  if (qt <= 0 || !positive(dport_cm) || !(std::isfinite(port_flow_m3s) && port_flow_m3s >= 0))
    return kNaN;
  const double r = dport_cm / 200.0;  // radius in m
  return finite_or_nan(port_flow_m3s / (static_cast<double>(qt) * kPi * r * r));
}
