// The alignments. A vented box's denominator D(p) = p^4 + a1 p^3 + a2 p^2 +
// a3 p + 1 (box_model.cc, Small 1973) gives |D(jw)|^2 = w^8 + A1 w^6 +
// A2 w^4 + A3 w^2 + 1 with
//   A1 = a1^2 - 2 a2,   A2 = a2^2 + 2 - 2 a1 a3,   A3 = a3^2 - 2 a2.
// Each alignment picks a1, a2, a3 (one free parameter for a family) and
// the box follows: with u = sqrt(h), y = 1/Qt, z = 1/QL,
//   a1 = y/u + u z,   a3 = u y + z/u,   a2 = y z + (alpha + 1 + h^2)/h,
// so u is a root of z u^4 - a1 u^3 + a3 u - z = 0 (the one that becomes
// sqrt(a3/a1) without losses), y = u (a1 - u z) and
// alpha = h (a2 - y z) - 1 - h^2. The family's parameter is then chosen so
// that Qt is the driver's QTS.
#include "model/alignments.h"

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include "model/finite.h"

namespace {

// The B4 denominator p^4 + b p^3 + (2 + sqrt 2) p^2 + b p + 1.
const double kB4A1 = std::sqrt(4.0 + 2.0 * std::sqrt(2.0));
const double kB4A2 = 2.0 + std::sqrt(2.0);
// A driver this close to the B4 value (relative) gets the B4 box.
constexpr double kB4Tolerance = 0.01;


bool losses_valid(double ql) { return ql > 0 && !std::isnan(ql); }

struct Coefficients {
  double a1, a2, a3;
};

struct VentedBox {
  bool valid = false;
  double total_q = kNaN, alpha = kNaN, h = kNaN;
};

// The box whose denominator is a1, a2, a3 at leakage 1/z (z = 0: lossless).
VentedBox box_for(const Coefficients& c, double z) {
  VentedBox out;
  if (!positive(c.a1) || !positive(c.a2) || !positive(c.a3)) return out;
  double u = std::sqrt(c.a3 / c.a1);
  if (z > 0) {
    // f(0) = -z < 0 and f grows without bound: f has a root where it rises
    // (near z/a3), one where it falls (near sqrt(a3/a1)) and one where it
    // rises again (near a1/z). The box is the falling one.
    const auto f = [&](double v) { return ((z * v - c.a1) * v * v + c.a3) * v - z; };
    const double step = std::pow(10.0, 1.0 / 40.0);
    double lo = 1e-4, hi = 0;
    double f_lo = f(lo);
    for (double v = lo * step; v < 1e4; v *= step) {
      const double fv = f(v);
      if (f_lo > 0 && fv <= 0) {
        hi = v;
        break;
      }
      lo = v;
      f_lo = fv;
    }
    if (hi == 0) return out;
    for (int k = 0; k < 200 && hi / lo - 1.0 > 1e-15; ++k) {
      const double mid = std::sqrt(lo * hi);
      (f(mid) > 0 ? lo : hi) = mid;
    }
    u = std::sqrt(lo * hi);
  }
  const double h = u * u;
  const double y = u * (c.a1 - u * z);
  const double alpha = h * (c.a2 - y * z) - 1.0 - h * h;
  if (!positive(h) || !positive(y) || !positive(alpha)) return out;
  out.valid = true;
  out.total_q = 1.0 / y;
  out.alpha = alpha;
  out.h = h;
  return out;
}

// QB3: A1 = A2 = 0, so a2 = a1^2/2 and a3 = (a2^2 + 2)/(2 a1); a1 >= the
// B4 value, where A3 = a3^2 - a1^2 >= 0.
Coefficients qb3_coefficients(double a1) {
  const double a2 = a1 * a1 / 2.0;
  return {a1, a2, (a2 * a2 + 2.0) / (2.0 * a1)};
}

// C4: the high-pass made from the fourth-order Chebyshev low-pass of ripple
// parameter eps by s -> 1/s. The low-pass poles are
//   -sinh(mu) sin(th_k) + j cosh(mu) cos(th_k), th_k = (2k-1) pi/8,
//   mu = asinh(1/eps)/4;
// the high-pass ones are their inverses, scaled here so that D(0) = 1.
Coefficients c4_coefficients(double eps) {
  const double mu = std::asinh(1.0 / eps) / 4.0;
  double b[2], c[2];
  for (int k = 0; k < 2; ++k) {
    const double th = (2 * k + 1) * std::numbers::pi / 8.0;
    const std::complex<double> pole =
        1.0 / std::complex<double>(-std::sinh(mu) * std::sin(th), std::cosh(mu) * std::cos(th));
    b[k] = -2.0 * pole.real();
    c[k] = std::norm(pole);
  }
  const double g = std::sqrt(std::sqrt(c[0] * c[1]));  // frequency scale
  for (int k = 0; k < 2; ++k) {
    b[k] /= g;
    c[k] /= g * g;
  }
  return {b[0] + b[1], c[0] + c[1] + b[0] * b[1], b[0] * c[1] + b[1] * c[0]};
}

Alignment missing(AlignmentKind kind, const char* name) {
  Alignment a;
  a.kind = kind;
  a.name = name;
  a.exists = false;
  a.box = Box{kind <= AlignmentKind::sealed_10 ? BoxKind::sealed : BoxKind::vented, kNaN, kNaN};
  a.qtc = a.alpha = a.h = a.ripple_db = kNaN;
  return a;
}

Alignment vented(const Driver& d, AlignmentKind kind, const char* name, double alpha, double h,
                 double ripple_db) {
  Alignment a = missing(kind, name);
  const double vb = d.vas / alpha;
  const double fb = d.fs * h;
  if (!positive(vb) || !positive(fb)) return a;
  a.exists = true;
  a.box = Box{BoxKind::vented, vb, fb};
  a.alpha = alpha;
  a.h = h;
  a.ripple_db = ripple_db;
  return a;
}

bool driver_valid(const Driver& d) {
  return positive(d.fs) && positive(d.qts) && positive(d.vas);
}

// The parameter t of a family between lo and hi at which qt_of(t) crosses
// the target, qt_of rising with t when `rising`; NaN when the family gives
// no valid box there. Bisection in log t.
template <class F>
double solve_family(F qt_of, double lo, double hi, double target, bool rising) {
  for (int k = 0; k < 300 && hi / lo - 1.0 > 1e-15; ++k) {
    const double mid = std::sqrt(lo * hi);
    const VentedBox b = qt_of(mid);
    if (!b.valid) {
      hi = mid;  // the valid range ends below mid
      continue;
    }
    ((b.total_q < target) == rising ? lo : hi) = mid;
  }
  return std::sqrt(lo * hi);
}

}  // namespace

ResponseSquared vented_response_squared(double alpha, double h, double total_q, double ql) {
  if (!positive(alpha) || !positive(h) || !positive(total_q) || !losses_valid(ql))
    return {kNaN, kNaN, kNaN};
  const double u = std::sqrt(h);
  const double z = std::isinf(ql) ? 0.0 : 1.0 / ql;
  const double a1 = 1.0 / (u * total_q) + u * z;
  const double a3 = u / total_q + z / u;
  const double a2 = z / total_q + (alpha + 1.0 + h * h) / h;
  return {a1 * a1 - 2.0 * a2, a2 * a2 + 2.0 - 2.0 * a1 * a3, a3 * a3 - 2.0 * a2};
}

Alignment sealed_alignment(const Driver& d, AlignmentKind kind) {
  double qtc = kNaN;
  const char* name = "";
  switch (kind) {
    case AlignmentKind::sealed_05: qtc = 0.5, name = "QTC 0.5"; break;
    case AlignmentKind::bessel: qtc = 1.0 / std::sqrt(3.0), name = "Bessel"; break;
    case AlignmentKind::butterworth: qtc = 1.0 / std::sqrt(2.0), name = "Butterworth"; break;
    case AlignmentKind::sealed_10: qtc = 1.0, name = "QTC 1.0"; break;
    default: return missing(kind, "");
  }
  Alignment a = missing(kind, name);
  if (!driver_valid(d) || !(d.qts < qtc)) return a;
  const double ratio = qtc / d.qts;
  const double alpha = ratio * ratio - 1.0;
  const double vb = d.vas / alpha;
  if (!positive(alpha) || !positive(vb)) return a;
  a.exists = true;
  a.box = Box{BoxKind::sealed, vb, kNaN};
  a.qtc = qtc;
  a.alpha = alpha;
  a.ripple_db = 0.0;
  return a;
}

// With a1 = a3 = b the quartic in u has the root u = 1 (h = 1), so
// Qt = 1/(b - z) and alpha = sqrt 2 - b z + z^2.
B4Point b4_point(double ql) {
  if (!losses_valid(ql)) return {kNaN, kNaN, kNaN};
  const double z = std::isinf(ql) ? 0.0 : 1.0 / ql;
  const double y = kB4A1 - z;
  const double alpha = kB4A2 - y * z - 2.0;
  if (!positive(y) || !positive(alpha)) return {kNaN, kNaN, kNaN};
  return {1.0 / y, alpha, 1.0};
}

Alignment flat_vented_alignment(const Driver& d, double ql) {
  const B4Point b4 = b4_point(ql);
  if (!driver_valid(d) || std::isnan(b4.total_q)) return missing(AlignmentKind::b4, "B4");
  const double z = std::isinf(ql) ? 0.0 : 1.0 / ql;
  if (std::abs(d.qts / b4.total_q - 1.0) <= kB4Tolerance)
    return vented(d, AlignmentKind::b4, "B4", b4.alpha, b4.h, 0.0);

  if (d.qts < b4.total_q) {
    // QB3: Qt falls from the B4 value as a1 grows.
    const auto qt_of = [&](double a1) { return box_for(qb3_coefficients(a1), z); };
    double lo = kB4A1, hi = kB4A1 * 2.0;
    while (true) {
      const VentedBox b = qt_of(hi);
      if (!b.valid || b.total_q < d.qts) break;
      if (hi > 1e6) return missing(AlignmentKind::qb3, "QB3");
      lo = hi;
      hi *= 2.0;
    }
    const double a1 = solve_family(qt_of, lo, hi, d.qts, false);
    const VentedBox b = qt_of(a1);
    if (!b.valid || !(std::abs(b.total_q / d.qts - 1.0) < 1e-9))
      return missing(AlignmentKind::qb3, "QB3");
    return vented(d, AlignmentKind::qb3, "QB3", b.alpha, b.h, 0.0);
  }

  // C4: Qt rises from the B4 value with the ripple, until the box's volume
  // would no longer be positive.
  const auto qt_of = [&](double eps) { return box_for(c4_coefficients(eps), z); };
  double lo = 1e-12, hi = 1e-6;
  while (true) {
    const VentedBox b = qt_of(hi);
    // Past the valid range the crossing, if any, lies between lo and hi.
    if (!b.valid || b.total_q >= d.qts) break;
    if (hi > 1e6) return missing(AlignmentKind::c4, "C4");
    lo = hi;
    hi *= 2.0;
  }
  const double eps = solve_family(qt_of, lo, hi, d.qts, true);
  const VentedBox b = qt_of(eps);
  if (!b.valid || !(std::abs(b.total_q / d.qts - 1.0) < 1e-9)) return missing(AlignmentKind::c4, "C4");
  return vented(d, AlignmentKind::c4, "C4", b.alpha, b.h, 10.0 * std::log10(1.0 + eps * eps));
}

Alignment sbb4_alignment(const Driver& d, double ql) {
  if (!driver_valid(d) || !losses_valid(ql)) return missing(AlignmentKind::sbb4, "SBB4");
  const double z = std::isinf(ql) ? 0.0 : 1.0 / ql;
  const double k = 1.0 / d.qts - z;
  if (!(k > 0)) return missing(AlignmentKind::sbb4, "SBB4");
  return vented(d, AlignmentKind::sbb4, "SBB4", k * k / 4.0, 1.0, 0.0);
}

std::vector<Alignment> alignments(const Driver& d, double ql) {
  return {sealed_alignment(d, AlignmentKind::sealed_05),
          sealed_alignment(d, AlignmentKind::bessel),
          sealed_alignment(d, AlignmentKind::butterworth),
          sealed_alignment(d, AlignmentKind::sealed_10),
          flat_vented_alignment(d, ql),
          sbb4_alignment(d, ql)};
}
