// Sealed-box calculations. Every stored value is a float; intermediates are
// doubles, and each narrowing below is a deliberate rounding point. The
// order of the operations matters for the last bit, so keep it as written.
#include "design/sealed_box.h"

#include <cmath>

#include "design/float_arithmetic.h"

namespace {

using float_arithmetic::square_root;
using float_arithmetic::wide;

// Constants are float values widened exactly, never double literals.
constexpr double kQuarter = wide(0.25f);
constexpr double kTwenty = wide(20.0f);
constexpr double kOne = wide(1.0f);

// Volume for a given ratio q = qtc / qts: the divisor stays in double.
float volume_for_ratio(float vas, float q) {
  return static_cast<float>(wide(vas) / (wide(q) * wide(q) - kOne));
}

}  // namespace

SealedResponse sealed_response(float qtc, float vas, float qts, float fs) {
  SealedResponse out{};
  const double qtc_d = wide(qtc);

  // Response peak: 20 log10(qtc^2 / sqrt(qtc^2 - 1/4)).
  const float q2 = static_cast<float>(qtc_d * qtc_d);
  const double d = qtc_d * qtc_d - kQuarter;  // a fresh product, not q2
  const float s = static_cast<float>(square_root(d));
  const float x = static_cast<float>(wide(q2) / wide(s));
  const float l = float_arithmetic::log10_rounded(x);
  out.r = static_cast<float>(wide(l) * kTwenty);

  // Net volume.
  const float q = static_cast<float>(qtc_d / wide(qts));
  out.vb = volume_for_ratio(vas, q);

  // System resonance.
  out.fc = static_cast<float>((qtc_d * wide(fs)) / wide(qts));

  // F3 = fc * sqrt(m^2 + sqrt(m^2 + 1)), m = 1/(2 qtc^2) - 1.
  const float h = static_cast<float>(kOne / (wide(q2) + wide(q2)));
  const float m = static_cast<float>(wide(h) - kOne);
  const float m2 = static_cast<float>(wide(m) * wide(m));
  const float s1 = static_cast<float>(square_root(wide(m) * wide(m) + kOne));
  const float s2 = static_cast<float>(square_root(wide(s1) + wide(m2)));
  out.f3 = static_cast<float>(wide(s2) * wide(out.fc));
  return out;
}

float sealed_ideal_volume(float vas, float qts) {
  const float q = static_cast<float>(wide(kFlatQtc) / wide(qts));
  return volume_for_ratio(vas, q);
}
