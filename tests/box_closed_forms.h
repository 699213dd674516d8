// One woofer in a sealed or a vented box, written out here from the
// equivalent circuit (Small 1972 and 1973) for the tests to check the
// program's figures against, never through the program's own model. With
// q = s/ws (ws = 2 pi FS), alpha = VAS/Vb, h = Fb/FS:
//   sealed  G(q) = q^2 / (q^2 + q/Qts + 1 + alpha)
//   vented  G(q) = q^4 / ((q^2 + q/Qts + 1) P + alpha q^2),  P = q^2 + (h/QL) q + h^2
// the box compliance, port mass and leakage in parallel making P. The
// voice-coil impedance is the same circuit seen from the coil, with the
// mechanical Q for the total one:
//   Z/Re = 1 + (q/Qes) / (q^2 + q/Qms + 1 + alpha)                sealed
//   Z/Re = 1 + (q/Qes) P / ((q^2 + q/Qms + 1) P + alpha q^2)      vented
// and the group delay of G is Re(D'(q)/D(q)) / ws for its denominator D,
// the numerator's phase being constant.
#pragma once

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "model/box_model.h"

// The denominator of G (or of the impedance's motional part, with `q_total`
// the mechanical Q) at q, and its derivative in q.
struct BoxDenominator {
  std::complex<double> value;
  std::complex<double> slope;
};

inline BoxDenominator ClosedFormDenominator(const Driver& d, const Box& b, double ql, double q_total,
                                            std::complex<double> q) {
  const double alpha = d.vas / b.vb;
  const std::complex<double> a = q * q + q / q_total + 1.0;
  const std::complex<double> a_slope = 2.0 * q + 1.0 / q_total;
  if (b.kind == BoxKind::sealed) return {a + alpha, a_slope};
  const double h = b.fb / d.fs;
  const double leak = std::isinf(ql) ? 0.0 : h / ql;
  const std::complex<double> p = q * q + leak * q + h * h;
  const std::complex<double> p_slope = 2.0 * q + leak;
  return {a * p + alpha * q * q, a_slope * p + a * p_slope + 2.0 * alpha * q};
}

// q at frequency f.
inline std::complex<double> ClosedFormQ(const Driver& d, double f) { return {0.0, f / d.fs}; }

// G at frequency f.
inline std::complex<double> ClosedFormResponse(const Driver& d, const Box& b, double ql, double f) {
  const std::complex<double> q = ClosedFormQ(d, f);
  const std::complex<double> numerator = b.kind == BoxKind::sealed ? q * q : q * q * q * q;
  return numerator / ClosedFormDenominator(d, b, ql, d.qts, q).value;
}

inline double ClosedFormDb(const Driver& d, const Box& b, double ql, double f) {
  return 20.0 * std::log10(std::abs(ClosedFormResponse(d, b, ql, f)));
}

inline double ClosedFormDelayMs(const Driver& d, const Box& b, double ql, double f) {
  const BoxDenominator den = ClosedFormDenominator(d, b, ql, d.qts, ClosedFormQ(d, f));
  return 1000.0 * (den.slope / den.value).real() / (2.0 * std::numbers::pi * d.fs);
}

// The motional impedance over Re, Zmot/Re; needs QES > QTS for the
// mechanical Q QES QTS / (QES - QTS).
inline std::complex<double> ClosedFormMotional(const Driver& d, const Box& b, double ql, double f) {
  const double qms = d.qes * d.qts / (d.qes - d.qts);
  const std::complex<double> q = ClosedFormQ(d, f);
  std::complex<double> motional = q / d.qes / ClosedFormDenominator(d, b, ql, qms, q).value;
  if (b.kind == BoxKind::vented) {
    const double h = b.fb / d.fs;
    const double leak = std::isinf(ql) ? 0.0 : h / ql;
    motional *= q * q + leak * q + h * h;
  }
  return motional;
}

// |Z|/Re without the coil's inductance.
inline double ClosedFormImpedance(const Driver& d, const Box& b, double ql, double f) {
  return std::abs(1.0 + ClosedFormMotional(d, b, ql, f));
}

// The level of the -3 dB frequency as |G|^2: 10^-0.3.
inline const double kClosedFormF3Power = std::pow(10.0, -0.3);

// The highest frequency at which the level is -3 dB, found from 100 FS
// down in steps of 1 % and then halved to the last bit.
inline double ClosedFormF3(const Driver& d, const Box& b, double ql) {
  const auto below = [&](double f) {
    return std::norm(ClosedFormResponse(d, b, ql, f)) <= kClosedFormF3Power;
  };
  double hi = 100.0 * d.fs;
  double lo = hi;
  while (!below(lo)) {
    hi = lo;
    lo /= 1.01;
  }
  for (int i = 0; i < 200 && hi - lo > hi * 1e-15; ++i) {
    const double mid = std::sqrt(hi * lo);
    (below(mid) ? lo : hi) = mid;
  }
  return std::sqrt(hi * lo);
}

// The sealed box's -3 dB frequency: with u = (f/fc)^2 and g = 10^-0.3,
// (1 - g) u^2 + g (2 - 1/Qtc^2) u - g = 0.
inline double ClosedFormSealedF3(double fc, double qtc) {
  const double g = kClosedFormF3Power;
  const double a = 1.0 - g, b = g * (2.0 - 1.0 / (qtc * qtc)), c = -g;
  return fc * std::sqrt((-b + std::sqrt(b * b - 4.0 * a * c)) / (2.0 * a));
}

// The largest rise of a sealed box: none up to Qtc 1/sqrt(2), else
// Qtc^2 / sqrt(Qtc^2 - 1/4).
inline double ClosedFormSealedPeakDb(double qtc) {
  if (qtc * qtc <= 0.5) return 0.0;
  return 20.0 * std::log10(qtc * qtc / std::sqrt(qtc * qtc - 0.25));
}

// The drivers of a spread of +-`percent`: FS, QTS and VAS each at 1 - p, 1
// and 1 + p, QES moving with QTS.
inline std::vector<Driver> ClosedFormSpread(const Driver& d, double percent) {
  std::vector<Driver> drivers;
  const double k[3] = {1.0 - percent / 100.0, 1.0, 1.0 + percent / 100.0};
  for (double fs : k) {
    for (double qts : k) {
      for (double vas : k) drivers.push_back({d.fs * fs, d.qts * qts, d.vas * vas, d.qes * qts});
    }
  }
  return drivers;
}
