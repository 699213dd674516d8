// The duct rule. The Helmholtz resonator Fb = c/(2 pi) sqrt(S/(V Leff)) with
// S = n pi d^2 / 4 and V = 1000 Vb cm^3 gives Leff = c^2 n d^2 /
// (16 pi * 1000 Fb^2 Vb) = K n d^2 / (Fb^2 Vb); each duct's air column is
// its length plus the end correction k d of its own two ends.
#include "model/duct_rule.h"

#include <cmath>
#include <numbers>
#include "model/finite.h"

namespace {



}  // namespace

double duct_sound_speed_cm_per_s() {
  return std::sqrt(kDuctRuleFactor * 16000.0 * std::numbers::pi);
}

double duct_length_cm(double d_cm, long long n, double fb_hz, double vb_litres) {
  if (!positive(d_cm) || n <= 0 || !positive(fb_hz) || !positive(vb_litres)) return kNaN;
  const double count = static_cast<double>(n);
  return finite_or_nan(((d_cm * d_cm) * kDuctRuleFactor) * count / ((fb_hz * fb_hz) * vb_litres) -
                       d_cm * kDuctEndCorrection);
}

double duct_tuning_hz(double d_cm, long long n, double length_cm, double vb_litres) {
  if (!positive(d_cm) || n <= 0 || !std::isfinite(length_cm) || !positive(vb_litres)) return kNaN;
  const double column = length_cm + d_cm * kDuctEndCorrection;
  if (!positive(column)) return kNaN;
  const double count = static_cast<double>(n);
  return finite_or_nan(std::sqrt(((d_cm * d_cm) * kDuctRuleFactor) * count / (vb_litres * column)));
}

double helmholtz_tuning_hz(double area_cm2, double effective_length_cm, double vb_litres) {
  if (!positive(area_cm2) || !positive(effective_length_cm) || !positive(vb_litres)) return kNaN;
  return finite_or_nan(duct_sound_speed_cm_per_s() / (2.0 * std::numbers::pi) *
                       std::sqrt(area_cm2 / (1000.0 * vb_litres * effective_length_cm)));
}

LoggedDuct logged_duct(double d_cm, long long n, double logged_length_cm, double fb_hz,
                       double vb_litres) {
  LoggedDuct out;
  out.tuning_hz = duct_tuning_hz(d_cm, n, logged_length_cm, vb_litres);
  out.length_for_fb_cm = duct_length_cm(d_cm, n, fb_hz, vb_litres);
  if (std::isfinite(logged_length_cm))
    out.length_change_cm = finite_or_nan(out.length_for_fb_cm - logged_length_cm);
  return out;
}

double opening_air_speed_ms(double port_flow_m3s, double area_cm2) {
  if (!(std::isfinite(port_flow_m3s) && port_flow_m3s >= 0) || !positive(area_cm2)) return kNaN;
  return finite_or_nan(port_flow_m3s / (area_cm2 * 1e-4));
}

double built_duct_length_cm(double d_cm, long long n, double logged_length_cm, double fb_hz,
                            double vb_litres) {
  if (n < 2) return logged_length_cm;
  const double l = duct_length_cm(d_cm, n, fb_hz, vb_litres);
  return std::isfinite(l) ? l : logged_length_cm;
}
