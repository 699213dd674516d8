// The searches behind the -3 dB frequency and the peak of a response, over
// any level in dB of a normalised frequency x (0 dB far above the poles):
// the box alone (box_model.cc) and the box with its filters
// (transfer_function.cc) search alike.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/finite.h"

// The largest value of a response and where it is (see response_peak in
// model/box_model.h).
struct Peak {
  bool present = false;
  double db = 0;
  double f = 0;
};

inline constexpr double kF3Db = -3.0;
inline constexpr int kScanPerDecade = 50;
// A response that rises less than this above 0 dB has no peak.
inline constexpr double kPeakEpsilonDb = 1e-6;

// A quick |P(j y)|^2 for a real polynomial of degree 4 at most (c[k] the
// coefficient of p^k, 0 above the degree), summed term by term in real
// arithmetic. Both it and a complex Horner evaluation of P are within
// some 20 eps S/|P| of the true value, S the sum of the terms'
// magnitudes; false unless S/|P| is below 1e4 (both then within 1e-11)
// and |P|^2 is far from overflow and underflow.
inline bool quick_squared_magnitude(const double c[5], double y, double& m2) {
  const double y2 = y * y;
  const double re = c[0] - c[2] * y2 + c[4] * (y2 * y2);
  const double im = y * (c[1] - c[3] * y2);
  const double sum = std::fabs(c[0]) + std::fabs(c[2]) * y2 + std::fabs(c[4]) * (y2 * y2) +
                     std::fabs(y) * (std::fabs(c[1]) + std::fabs(c[3]) * y2);
  m2 = re * re + im * im;
  return m2 > 1e-200 && m2 < 1e200 && sum * sum < 1e8 * m2;
}

// How far a quick |H|^2 (a product of up to three quick quotients) may be
// from the square of the one an exact evaluation gives, with room to
// spare, and whether it is then certainly above threshold_m2 (+1),
// certainly not (-1), or too close to tell (0).
inline constexpr double kQuickSquaredMargin = 1e-8;
inline int quick_side(double h2, double threshold_m2) {
  if (h2 > threshold_m2 * (1.0 + kQuickSquaredMargin)) return 1;
  if (h2 < threshold_m2 * (1.0 - kQuickSquaredMargin)) return -1;
  return 0;
}

// Scan down from hi to the first point at or below -3 dB, then bisect (in
// log frequency) between it and the point above it. The highest x where
// the level is -3 dB; NaN when it is not above -3 dB at hi or never falls
// to it down to lo.
//
// quick(x) may spare the level's evaluation: +1 when the level at x is
// certainly above -3 dB, -1 when it certainly is not (or is NaN), 0 when
// only level(x) can tell. Quick answers that are right change nothing of
// the result.
template <class Level, class Quick>
double f3_search(Level level, double lo, double hi, Quick quick) {
  if (!positive(hi) || !positive(lo)) return kNaN;
  const auto over = [&](double x) {
    const int q = quick(x);
    return q != 0 ? q > 0 : level(x) > kF3Db;
  };
  const double step = std::pow(10.0, -1.0 / kScanPerDecade);
  double above = hi;
  if (!over(above)) return kNaN;
  const int points = static_cast<int>(std::ceil(std::log10(hi / lo) * kScanPerDecade));
  for (int i = 1; i <= points; ++i) {
    const double x = hi * std::pow(step, i);
    if (!over(x)) {
      double below = x;
      for (int k = 0; k < 100 && above / below - 1.0 > 1e-13; ++k) {
        const double mid = std::sqrt(above * below);
        if (over(mid))
          above = mid;
        else
          below = mid;
      }
      return std::sqrt(above * below);
    }
    above = x;
  }
  return kNaN;
}

template <class Level>
double f3_search(Level level, double lo, double hi) {
  return f3_search(level, lo, hi, [](double) { return 0; });
}

// Scan lo..hi for the largest level, then refine it by golden-section
// search in log frequency between the scan points on either side. The
// peak's x is in `f` (to be scaled by the caller).
template <class Level>
Peak peak_search(Level level, double lo, double hi) {
  if (!positive(hi) || !positive(lo)) return Peak{false, kNaN, kNaN};
  const double log_lo = std::log(lo);
  const double log_step = std::log(10.0) / kScanPerDecade;
  const int points = static_cast<int>(std::ceil((std::log(hi) - log_lo) / log_step));
  int best = 0;
  double best_db = -std::numeric_limits<double>::infinity();
  for (int i = 0; i <= points; ++i) {
    const double v = level(std::exp(log_lo + i * log_step));
    if (v > best_db) {
      best_db = v;
      best = i;
    }
  }
  if (!std::isfinite(best_db)) return Peak{false, kNaN, kNaN};
  const double invphi = (std::sqrt(5.0) - 1.0) / 2.0;
  double a = log_lo + std::max(best - 1, 0) * log_step;
  double c = log_lo + std::min(best + 1, points) * log_step;
  double x1 = c - invphi * (c - a);
  double x2 = a + invphi * (c - a);
  double v1 = level(std::exp(x1));
  double v2 = level(std::exp(x2));
  for (int k = 0; k < 200 && c - a > 1e-12; ++k) {
    if (v1 < v2) {
      a = x1;
      x1 = x2;
      v1 = v2;
      x2 = a + invphi * (c - a);
      v2 = level(std::exp(x2));
    } else {
      c = x2;
      x2 = x1;
      v2 = v1;
      x1 = c - invphi * (c - a);
      v1 = level(std::exp(x1));
    }
  }
  double x = std::exp(0.5 * (a + c));
  double v = level(x);
  if (best_db > v) {  // the scan point was higher (an end of the range)
    v = best_db;
    x = std::exp(log_lo + best * log_step);
  }
  if (!(v > kPeakEpsilonDb)) return Peak{false, 0.0, kNaN};
  return Peak{true, v, x};
}
