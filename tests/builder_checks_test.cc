// Duct and box checks against figures worked out by hand from the duct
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
    double cube;        // cbrt(1000 Vb)
    bool low;
    bool too_long;
  } cases[] = {
      // lport 31.13 cm, air column 38.53 cm.
      {10.0, 1, 50.0, 35.0, 10.0, 38.53061224489796, 446.9459677934568, 36.84031498640386, true, false},
      // Two ducts of 5 cm: lport 61.86 cm in a 27.1 cm cube.
      {5.0, 2, 20.0, 30.0, 7.0710678118654755, 65.55555555555556, 262.69477290717464,
       27.144176165949062, true, true},
      // A short duct: lport 2.296 cm, air column 3.776 cm.
      {2.0, 1, 10.0, 50.0, 2.0, 3.776, 4560.67314074956, 21.544346900318832, false, false},
  };
  for (const auto& c : cases) {
    const double lport = rule_length(c.dport, c.qt, c.fb, c.vb);
    const DuctCheck k = check_duct(c.dport, c.qt, lport, c.vb);
    EXPECT_NEAR(k.equivalent_diameter_cm, c.equivalent, 1e-12);
    EXPECT_NEAR(k.end_correction_cm, 0.74 * c.dport, 1e-12);
    EXPECT_NEAR(k.effective_length_cm, c.effective, 1e-9);
    EXPECT_NEAR(k.pipe_resonance_hz, c.resonance, 1e-6);
    EXPECT_NEAR(k.cube_side_cm, c.cube, 1e-9);
    EXPECT_EQ(k.resonance_low, c.low);
    EXPECT_EQ(k.too_long, c.too_long);
    // Each duct's air column is the Helmholtz resonator's effective length:
    // Fb = c/(2 pi) sqrt(S / (V Leff)), S = qt pi dport^2/4 = pi D^2/4, V = 1000 Vb.
    const double s = std::numbers::pi * c.equivalent * c.equivalent / 4.0;
    const double helmholtz = duct_sound_speed_cm_per_s() / (2.0 * std::numbers::pi) *
                             std::sqrt(s / (1000.0 * c.vb * k.effective_length_cm));
    EXPECT_NEAR(helmholtz, c.fb, 1e-9 * c.fb);
  }
  // The flags at their limits: 500 Hz is not low, a duct as long as the
  // cube's side still fits.
  const double c = duct_sound_speed_cm_per_s();
  const DuctCheck at_limit = check_duct(4.0, 1, c / 1000.0 - 0.74 * 4.0, 1000.0);
  EXPECT_NEAR(at_limit.pipe_resonance_hz, 500.0, 1e-9);
  EXPECT_FALSE(check_duct(4.0, 1, 10.0, 1000.0).too_long);
  EXPECT_FALSE(check_duct(4.0, 1, 100.0, 1000.0).too_long);
  EXPECT_TRUE(check_duct(4.0, 1, 100.001, 1000.0).too_long);
  EXPECT_TRUE(check_duct(4.0, 1, c / 1000.0 - 0.74 * 4.0 + 0.01, 1000.0).resonance_low);
  EXPECT_FALSE(check_duct(4.0, 1, c / 1000.0 - 0.74 * 4.0 - 0.01, 1000.0).resonance_low);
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
                std::isnan(k.effective_length_cm) && std::isnan(k.pipe_resonance_hz) &&
                std::isnan(k.cube_side_cm))
        << c.dport << " " << c.qt << " " << c.lport << " " << c.vb;
    EXPECT_FALSE(k.resonance_low);
    EXPECT_FALSE(k.too_long);
    EXPECT_FALSE(k.negative_length);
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
    bool low;
  } cases[] = {
      // One 5 cm duct: end correction 3.7 cm, air column 2.7 cm.
      {5.0, 1, -1.0, 50.0, 5.0, 2.7, 6378.185844248273, false},
      // Two 10 cm ducts: D = 14.142 cm; each has its own end correction, 7.4 cm.
      {10.0, 2, -0.5, 20.0, 14.142135623730951, 6.9, 2495.81185209715, false},
      // A 50 cm opening: its end correction alone is an air column of 36 cm.
      {50.0, 1, -1.0, 200.0, 50.0, 36.0, 478.36393831862046, true},
      // Air columns of zero and below.
      {5.0, 1, -0.74 * 5.0, 50.0, 5.0, kNaN, kNaN, false},
      {5.0, 1, -10.0, 50.0, 5.0, kNaN, kNaN, false},
  };
  for (const auto& c : cases) {
    const DuctCheck k = check_duct(c.dport, c.qt, c.lport, c.vb);
    EXPECT_TRUE(k.negative_length) << c.lport;
    EXPECT_FALSE(k.too_long) << c.lport;
    EXPECT_NEAR(k.equivalent_diameter_cm, c.equivalent, 1e-12) << c.lport;
    EXPECT_NEAR(k.end_correction_cm, 0.74 * c.dport, 1e-12) << c.lport;
    EXPECT_NEAR(k.cube_side_cm, std::cbrt(1000.0 * c.vb), 1e-9) << c.lport;
    if (std::isnan(c.effective)) {
      EXPECT_TRUE(std::isnan(k.effective_length_cm)) << c.lport;
      EXPECT_TRUE(std::isnan(k.pipe_resonance_hz)) << c.lport;
      EXPECT_FALSE(k.resonance_low) << c.lport;
    } else {
      EXPECT_NEAR(k.effective_length_cm, c.effective, 1e-12) << c.lport;
      EXPECT_NEAR(k.pipe_resonance_hz, c.resonance, 1e-6) << c.lport;
      EXPECT_EQ(k.resonance_low, c.low) << c.lport;
    }
  }
  // Zero is not negative.
  EXPECT_FALSE(check_duct(5.0, 1, 0.0, 50.0).negative_length);
  EXPECT_FALSE(check_duct(5.0, 1, 10.0, 50.0).negative_length);
  EXPECT_TRUE(check_duct(5.0, 1, -1e-9, 50.0).negative_length);
}

TEST(BuilderChecks, BoxDimensions) {
  // 50 L: x = cbrt(50000 / (0.618 * 1.618)) = 36.8412 cm.
  const BoxDimensions b = box_dimensions(50.0, 18.0);
  const double inner[3] = {22.767891462793852, 36.8412483216729, 59.609139784466755};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(b.inner_cm[i], inner[i], 1e-9);
    EXPECT_NEAR(b.outer_cm[i], inner[i] + 3.6, 1e-9);
  }
  for (double vb : {0.5, 18.5, 50.0, 400.0}) {
    const BoxDimensions d = box_dimensions(vb, 0.0);
    EXPECT_NEAR(d.inner_cm[0] * d.inner_cm[1] * d.inner_cm[2], 1000.0 * vb, 1e-9 * vb);
    EXPECT_NEAR(d.inner_cm[0] / d.inner_cm[1], 0.618, 1e-12);
    EXPECT_NEAR(d.inner_cm[2] / d.inner_cm[1], 1.618, 1e-12);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(d.outer_cm[i], d.inner_cm[i]);
  }
  for (double vb : {0.0, -3.0, kNaN, kInf}) {
    const BoxDimensions d = box_dimensions(vb, 18.0);
    for (int i = 0; i < 3; ++i)
      EXPECT_TRUE(std::isnan(d.inner_cm[i]) && std::isnan(d.outer_cm[i])) << vb;
  }
  for (double wall : {-1.0, kNaN, kInf}) {
    const BoxDimensions d = box_dimensions(50.0, wall);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(d.inner_cm[i], inner[i], 1e-9);
      EXPECT_TRUE(std::isnan(d.outer_cm[i])) << wall;
    }
  }
}

}  // namespace
