// Vented-box calculations. Every stored value is a float; intermediates are
// doubles, and each narrowing below is a deliberate rounding point. The
// order of the operations matters for the last bit, so keep it as written.
#include "design/vented_box.h"

#include <cmath>

#include "design/float_arithmetic.h"
#include "model/duct_rule.h"

namespace {

using float_arithmetic::square_root;
using float_arithmetic::wide;

// Constants are float values widened exactly, never double literals.
constexpr double kVolConst = wide(1.8f);
constexpr double kVolLinear = wide(13.66f);
constexpr double kVolSquare = wide(28.68f);
constexpr double kF3Linear = wide(0.45f);
constexpr double kF3Const = wide(0.54f);
constexpr double kSquare003 = wide(0.03f);  // a^2 term of both F3 and Fb
constexpr double kRLinear = wide(0.91f);
constexpr double kRConst = wide(1.38f);
constexpr double kRSquare = wide(0.07f);
constexpr double kTwenty = wide(20.0f);
constexpr double kFbLinear = wide(0.33f);
constexpr double kFbConst = wide(0.67f);
constexpr double kTwo = wide(2.0f);
// The duct rule's constants, stored as floats like every other.
constexpr double kDuctFactor = wide(static_cast<float>(kDuctRuleFactor));
constexpr double kEndCorrection = wide(static_cast<float>(kDuctEndCorrection));

// (vas * lin) / v + cst - a^2 * sq, all in double; the linear term comes
// from vas and v directly, the rounded ratio only through a * a.
double quadratic_in_ratio(float vas, float v, double a_squared, double lin,
                          double cst, double sq) {
  return ((wide(vas) * lin) / wide(v) + cst) - a_squared * sq;
}

}  // namespace

float vented_suggested_volume(float vas, float qts) {
  const double q = wide(qts);
  return static_cast<float>(
      ((kVolConst - q * kVolLinear) + (q * q) * kVolSquare) * wide(vas));
}

VentedResponse vented_response(float v, float vas, float qts, float fs) {
  VentedResponse out{};
  const float a = static_cast<float>(wide(vas) / wide(v));
  const double a2 = wide(a) * wide(a);

  out.f3 = static_cast<float>(
      quadratic_in_ratio(vas, v, a2, kF3Linear, kF3Const, kSquare003) *
      wide(fs));

  const float t = static_cast<float>(
      quadratic_in_ratio(vas, v, a2, kRLinear, kRConst, kRSquare) *
      wide(qts));
  const float l = float_arithmetic::log10_rounded(t);
  out.rdut = static_cast<float>(wide(l) * kTwenty);

  out.fb = static_cast<float>(
      quadratic_in_ratio(vas, v, a2, kFbLinear, kFbConst, kSquare003) *
      wide(fs));
  return out;
}

DuctSize duct_length(float dport, int32_t qt, float fb, float vb) {
  DuctSize out{};
  // Diameter of one round duct with the cross-section of all qt ducts.
  const float h = static_cast<float>(wide(dport) / kTwo);
  const float s = static_cast<float>(
      square_root(wide(h) * wide(h) * static_cast<double>(qt)));
  out.dport2 = static_cast<float>(wide(s) + wide(s));

  const double d2 = wide(out.dport2);
  out.lport = static_cast<float>(
      ((d2 * d2) * kDuctFactor) / ((wide(fb) * wide(fb)) * wide(vb)) -
      d2 * kEndCorrection);
  return out;
}

float duct_constant(float fb, float v) {
  return static_cast<float>(kDuctFactor / ((wide(fb) * wide(fb)) * wide(v)));
}
