// Duct checks against figures worked out by hand from the duct
// rule lport = 23600 qt dport^2/(Fb^2 Vb) - 0.74 dport, each duct with its
// own end correction.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "model/builder_checks.h"
#include "model/duct_rule.h"
#include "model/finite.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The duct rule's length, for the cases below.
double rule_length(double dport, int qt, double fb, double vb) {
  return 23600.0 * qt * dport * dport / (fb * fb * vb) - 0.74 * dport;
}

TEST(BuilderChecks, SoundSpeed) {
  // sqrt(23600 * 16000 * pi) = 34442.2 cm/s, a speed of sound near 22 degC.
  EXPECT_NEAR(duct_sound_speed_cm_per_s(), 34442.20355894067, 1e-6);
}

TEST(BuilderChecks, Ducts) {
  const struct {
    double dport;
    int qt;
    double vb;
    double fb;
    double equivalent;  // dport sqrt(qt)
    double effective;   // 23600 qt dport^2 / (Fb^2 Vb)
    double resonance;   // 34442.2 / (2 effective)
  } cases[] = {
      // lport 31.13 cm, air column 38.53 cm.
      {10.0, 1, 50.0, 35.0, 10.0, 38.53061224489796, 446.9459677934568},
      // Two ducts of 5 cm: lport 61.86 cm.
      {5.0, 2, 20.0, 30.0, 7.0710678118654755, 65.55555555555556, 262.69477290717464},
      // A short duct: lport 2.296 cm, air column 3.776 cm.
      {2.0, 1, 10.0, 50.0, 2.0, 3.776, 4560.67314074956},
  };
  for (const auto& c : cases) {
    const double lport = rule_length(c.dport, c.qt, c.fb, c.vb);
    const DuctCheck k = check_duct(c.dport, c.qt, lport, c.vb);
    EXPECT_NEAR(k.equivalent_diameter_cm, c.equivalent, 1e-12);
    EXPECT_NEAR(k.end_correction_cm, 0.74 * c.dport, 1e-12);
    EXPECT_NEAR(k.effective_length_cm, c.effective, 1e-9);
    EXPECT_NEAR(k.pipe_resonance_hz, c.resonance, 1e-6);
    // Each duct's air column is the Helmholtz resonator's effective length:
    // Fb = c/(2 pi) sqrt(S / (V Leff)), S = qt pi dport^2/4 = pi D^2/4, V = 1000 Vb.
    const double s = std::numbers::pi * c.equivalent * c.equivalent / 4.0;
    const double helmholtz = duct_sound_speed_cm_per_s() / (2.0 * std::numbers::pi) *
                             std::sqrt(s / (1000.0 * c.vb * k.effective_length_cm));
    EXPECT_NEAR(helmholtz, c.fb, 1e-9 * c.fb);
  }
}

TEST(BuilderChecks, DuctNonPhysicalInputs) {
  const struct {
    double dport;
    int qt;
    double lport;
    double vb;
  } cases[] = {
      {0.0, 1, 10.0, 50.0},  {-5.0, 1, 10.0, 50.0}, {kNaN, 1, 10.0, 50.0}, {kInf, 1, 10.0, 50.0},
      {5.0, 0, 10.0, 50.0},  {5.0, -2, 10.0, 50.0}, {5.0, 1, -kInf, 50.0}, {5.0, 1, kNaN, 50.0},
      {5.0, 1, kInf, 50.0},  {5.0, 1, 10.0, 0.0},   {5.0, 1, 10.0, -50.0}, {5.0, 1, 10.0, kNaN},
      {5.0, 1, 10.0, kInf},
  };
  for (const auto& c : cases) {
    const DuctCheck k = check_duct(c.dport, c.qt, c.lport, c.vb);
    EXPECT_TRUE(std::isnan(k.equivalent_diameter_cm) && std::isnan(k.end_correction_cm) &&
                std::isnan(k.effective_length_cm) && std::isnan(k.pipe_resonance_hz))
        << c.dport << " " << c.qt << " " << c.lport << " " << c.vb;
  }
}

// The dialogue logs a negative length when the end correction alone is
// longer than the air column the box needs (a big duct in a small box tuned
// high). The duct is still measured; only an air column that is not
// positive has no pipe resonance.
TEST(BuilderChecks, NegativeDuctLength) {
  const struct {
    double dport;
    int qt;
    double lport;
    double vb;
    double equivalent;
    double effective;  // NaN: not positive
    double resonance;  // 34442.2 / (2 effective)
  } cases[] = {
      // One 5 cm duct: end correction 3.7 cm, air column 2.7 cm.
      {5.0, 1, -1.0, 50.0, 5.0, 2.7, 6378.185844248273},
      // Two 10 cm ducts: D = 14.142 cm; each has its own end correction, 7.4 cm.
      {10.0, 2, -0.5, 20.0, 14.142135623730951, 6.9, 2495.81185209715},
      // A 50 cm opening: its end correction alone is an air column of 36 cm.
      {50.0, 1, -1.0, 200.0, 50.0, 36.0, 478.36393831862046},
      // Air columns of zero and below.
      {5.0, 1, -0.74 * 5.0, 50.0, 5.0, kNaN, kNaN},
      {5.0, 1, -10.0, 50.0, 5.0, kNaN, kNaN},
  };
  for (const auto& c : cases) {
    const DuctCheck k = check_duct(c.dport, c.qt, c.lport, c.vb);
    EXPECT_NEAR(k.equivalent_diameter_cm, c.equivalent, 1e-12) << c.lport;
    EXPECT_NEAR(k.end_correction_cm, 0.74 * c.dport, 1e-12) << c.lport;
    if (std::isnan(c.effective)) {
      EXPECT_TRUE(std::isnan(k.effective_length_cm)) << c.lport;
      EXPECT_TRUE(std::isnan(k.pipe_resonance_hz)) << c.lport;
    } else {
      EXPECT_NEAR(k.effective_length_cm, c.effective, 1e-12) << c.lport;
      EXPECT_NEAR(k.pipe_resonance_hz, c.resonance, 1e-6) << c.lport;
    }
  }
}

}  // namespace
