// The filters in front of the driver: a Butterworth high-pass from its
// polynomial, a Linkwitz transform as its biquad, and the series resistance
// as a driver with less electrical damping and a smaller drive force.
#include "model/input_filter.h"

#include <cmath>
#include <limits>
#include <numbers>
#include "model/finite.h"

namespace {

using Complex = std::complex<double>;

const Complex kNaNComplex(kNaN, kNaN);


bool highpass_valid(const ButterworthHighPass& hp) {
  return hp.order == 0 || (hp.order >= 1 && hp.order <= 4 && positive(hp.f_hz));
}

bool linkwitz_valid(const LinkwitzTransform& lt) {
  return !lt.present ||
         (positive(lt.f0_hz) && positive(lt.q0) && positive(lt.fp_hz) && positive(lt.qp));
}

bool series_valid(const SeriesResistance& s) {
  if (s.rs_ohm == 0) return true;
  return std::isfinite(s.rs_ohm) && s.rs_ohm > 0 && positive(s.re_ohm);
}

// Multiply out prod (p - p_k) with complex arithmetic; the result is real.
void multiply_out_butterworth(int order, double c[5]) {
  Complex poly[5] = {1.0, 0.0, 0.0, 0.0, 0.0};
  for (int k = 1; k <= order; ++k) {
    const Complex root = std::polar(1.0, std::numbers::pi * (2 * k + order - 1) / (2.0 * order));
    for (int i = k; i >= 1; --i) poly[i] = poly[i - 1] - root * poly[i];
    poly[0] = -root * poly[0];
  }
  for (int i = 0; i <= 4; ++i) c[i] = i <= order ? poly[i].real() : 0.0;
  c[0] = 1.0;
  c[order] = 1.0;
}

// The four polynomials, multiplied out once.
struct ButterworthTable {
  double c[5][5] = {};
};

ButterworthTable butterworth_table() {
  ButterworthTable t;
  for (int order = 1; order <= 4; ++order) multiply_out_butterworth(order, t.c[order]);
  return t;
}

// p^N / B_N(p) at p = j f/f0, from the polynomial c.
Complex highpass_at(int order, const double c[5], double f_hz, double f0_hz) {
  const Complex p(0.0, f_hz / f0_hz);
  Complex den = c[order];
  Complex num = 1.0;
  for (int k = order - 1; k >= 0; --k) den = den * p + c[k];
  for (int k = 0; k < order; ++k) num *= p;
  return num / den;
}

}  // namespace

bool butterworth_polynomial(int order, double c[5]) {
  if (order < 1 || order > 4) return false;
  static const ButterworthTable table = butterworth_table();
  for (int i = 0; i <= 4; ++i) c[i] = table.c[order][i];
  return true;
}

Complex highpass_response(const ButterworthHighPass& hp, double f_hz) {
  if (!highpass_valid(hp) || !positive(f_hz)) return kNaNComplex;
  if (hp.order == 0) return 1.0;
  double c[5];
  butterworth_polynomial(hp.order, c);
  return highpass_at(hp.order, c, f_hz, hp.f_hz);
}

Complex linkwitz_response(const LinkwitzTransform& lt, double f_hz) {
  if (!linkwitz_valid(lt) || !positive(f_hz)) return kNaNComplex;
  if (!lt.present) return 1.0;
  const double w = 2.0 * std::numbers::pi * f_hz;
  const double w0 = 2.0 * std::numbers::pi * lt.f0_hz;
  const double wp = 2.0 * std::numbers::pi * lt.fp_hz;
  const Complex s(0.0, w);
  return (s * s + s * (w0 / lt.q0) + w0 * w0) / (s * s + s * (wp / lt.qp) + wp * wp);
}

double linkwitz_boost_db(const LinkwitzTransform& lt) {
  if (!linkwitz_valid(lt)) return kNaN;
  if (!lt.present) return 0.0;
  return 40.0 * std::log10(lt.f0_hz / lt.fp_hz);
}

Complex filter_response(const InputFilter& filter, double f_hz) {
  return highpass_response(filter.highpass, f_hz) * linkwitz_response(filter.linkwitz, f_hz);
}

PreparedFilter prepare_filter(const InputFilter& filter) {
  PreparedFilter p;
  p.highpass_valid = highpass_valid(filter.highpass);
  p.linkwitz_valid = linkwitz_valid(filter.linkwitz);
  p.highpass = filter.highpass;
  if (p.highpass_valid && p.highpass.order > 0) butterworth_polynomial(p.highpass.order, p.highpass_c);
  const LinkwitzTransform& lt = filter.linkwitz;
  p.linkwitz_present = lt.present;
  if (p.linkwitz_valid && lt.present) {
    const double w0 = 2.0 * std::numbers::pi * lt.f0_hz;
    const double wp = 2.0 * std::numbers::pi * lt.fp_hz;
    p.w0_over_q0 = w0 / lt.q0;
    p.w0_squared = w0 * w0;
    p.wp_over_qp = wp / lt.qp;
    p.wp_squared = wp * wp;
  }
  p.drive_factor = series_drive_factor(filter.series);
  return p;
}

// The steps of highpass_response and linkwitz_response, with the
// coefficients taken from the prepared filter.
Complex filter_response(const PreparedFilter& filter, double f_hz) {
  Complex hp = 1.0;
  if (!filter.highpass_valid || !positive(f_hz))
    hp = kNaNComplex;
  else if (filter.highpass.order != 0)
    hp = highpass_at(filter.highpass.order, filter.highpass_c, f_hz, filter.highpass.f_hz);
  Complex lt = 1.0;
  if (!filter.linkwitz_valid || !positive(f_hz)) {
    lt = kNaNComplex;
  } else if (filter.linkwitz_present) {
    const double w = 2.0 * std::numbers::pi * f_hz;
    const Complex s(0.0, w);
    lt = (s * s + s * filter.w0_over_q0 + filter.w0_squared) /
         (s * s + s * filter.wp_over_qp + filter.wp_squared);
  }
  return hp * lt;
}

bool input_filter_valid(const InputFilter& filter) {
  return highpass_valid(filter.highpass) && linkwitz_valid(filter.linkwitz) &&
         series_valid(filter.series);
}

Driver driver_through(const Driver& d, const SeriesResistance& series) {
  const Driver none{kNaN, kNaN, kNaN, kNaN};
  if (!series_valid(series)) return none;
  if (series.rs_ohm == 0) return d;
  const double qms = mechanical_q(d);
  if (std::isnan(qms)) return none;
  const double qes = d.qes * (series.re_ohm + series.rs_ohm) / series.re_ohm;
  const double qts = 1.0 / (1.0 / qms + 1.0 / qes);
  if (!positive(qes) || !positive(qts)) return none;
  // The coil's own resistance and inductance stay; the circuit sees the
  // resistance in series with it, so its time constant becomes Le/(Re+Rs).
  Driver through = d;
  through.qts = qts;
  through.qes = qes;
  if (std::isfinite(d.re_ohm)) through.re_ohm = d.re_ohm + series.rs_ohm;
  return through;
}

Driver driver_through(const Driver& d, const InputFilter& filter) {
  return driver_through(d, filter.series);
}

double series_drive_factor(const SeriesResistance& series) {
  if (!series_valid(series)) return kNaN;
  if (series.rs_ohm == 0) return 1.0;
  return std::sqrt(series.re_ohm / (series.re_ohm + series.rs_ohm));
}

double series_level_db(const SeriesResistance& series) {
  if (!series_valid(series)) return kNaN;
  if (series.rs_ohm == 0) return 0.0;
  return 20.0 * std::log10(series.re_ohm / (series.re_ohm + series.rs_ohm));
}
