// The duct rule, each duct with its own end correction, against the
// Helmholtz resonator and, for one duct, against the dialogue's own rule.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "design/vented_box.h"
#include "model/duct_rule.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Fb = c/(2 pi) sqrt(S/(V Leff)), c = 344.42 m/s from the rule's 23600,
// S the ducts' total area, Leff one duct's length plus 0.74 of its diameter.
double helmholtz(long long n, double d, double length, double vb) {
  const double c = std::sqrt(23600.0 * 16000.0 * std::numbers::pi);
  const double s = static_cast<double>(n) * std::numbers::pi * d * d / 4.0;
  return c / (2.0 * std::numbers::pi) * std::sqrt(s / (1000.0 * vb * (length + 0.74 * d)));
}

const struct {
  double d, fb, vb;
} kBoxes[] = {{5.0, 34.288, 50.0}, {10.0, 30.0, 100.0}, {7.5, 31.692, 30.0},
              {2.0, 50.0, 10.0},   {15.0, 22.0, 400.0}, {12.5, 45.0, 20.0}};

TEST(DuctRule, OneDuctIsTheDialoguesRuleBitForBit) {
  for (const auto& b : kBoxes) {
    // The dialogue's rule written as it is, in double: D = d sqrt(1).
    const double big_d = b.d * std::sqrt(1.0);
    const double dialogue = ((big_d * big_d) * 23600.0) / ((b.fb * b.fb) * b.vb) - big_d * 0.74;
    EXPECT_EQ(duct_length_cm(b.d, 1, b.fb, b.vb), dialogue) << b.d << " " << b.fb << " " << b.vb;
    // And the dialogue's own function, which works in float.
    const float fd = static_cast<float>(b.d), ffb = static_cast<float>(b.fb),
                fvb = static_cast<float>(b.vb);
    const double logged = duct_length(fd, 1, ffb, fvb).lport;
    const double model = duct_length_cm(fd, 1, ffb, fvb);
    EXPECT_NEAR(model, logged, 4e-6 * (std::fabs(model) + b.d)) << b.d;
  }
}

TEST(DuctRule, EachDuctAgainstHelmholtzWithItsOwnEndCorrection) {
  for (const auto& b : kBoxes) {
    for (long long n : {1LL, 2LL, 3LL, 4LL, 8LL}) {
      const double l = duct_length_cm(b.d, n, b.fb, b.vb);
      ASSERT_TRUE(std::isfinite(l));
      if (l + 0.74 * b.d <= 0) continue;
      EXPECT_NEAR(helmholtz(n, b.d, l, b.vb), b.fb, 1e-12 * b.fb) << n << " x " << b.d;
      EXPECT_NEAR(duct_tuning_hz(b.d, n, l, b.vb), b.fb, 1e-12 * b.fb) << n << " x " << b.d;
      const double s = static_cast<double>(n) * std::numbers::pi * b.d * b.d / 4.0;
      EXPECT_NEAR(helmholtz_tuning_hz(s, l + 0.74 * b.d, b.vb), b.fb, 1e-12 * b.fb);
      // n ducts are n times the area of one over the same length of air.
      EXPECT_NEAR(l + 0.74 * b.d, n * (duct_length_cm(b.d, 1, b.fb, b.vb) + 0.74 * b.d),
                  1e-12 * n * l + 1e-12);
    }
  }
  EXPECT_NEAR(duct_sound_speed_cm_per_s(), 34442.20355894067, 1e-6);
}

// The dialogue logs two 10 cm ducts as one of 14.14 cm: they come out
// 0.74 (d sqrt 2 - d) = 3.065 cm short and tune above the logged Fb.
TEST(DuctRule, TwoTenCentimetreLoggedDucts) {
  const struct {
    float fb, vb;
  } boxes[] = {{30.0f, 100.0f}, {25.0f, 150.0f}, {40.0f, 60.0f}, {34.5f, 80.0f}};
  for (const auto& b : boxes) {
    const double logged = duct_length(10.0f, 2, b.fb, b.vb).lport;
    const LoggedDuct g = logged_duct(10.0, 2, logged, b.fb, b.vb);
    EXPECT_NEAR(g.length_change_cm, 0.74 * (10.0 * std::sqrt(2.0) - 10.0), 1e-4) << b.vb;
    EXPECT_NEAR(g.length_for_fb_cm, 2.0 * 23600.0 * 100.0 / (double{b.fb} * b.fb * b.vb) - 7.4,
                1e-9);
    EXPECT_NEAR(g.tuning_hz, helmholtz(2, 10.0, logged, b.vb), 1e-9 * b.fb) << b.vb;
    EXPECT_GT(g.tuning_hz, 1.02 * b.fb) << b.vb;
    EXPECT_LT(g.tuning_hz, 1.05 * b.fb) << b.vb;
  }
  // 100 L at 30 Hz: logged 41.98 cm tunes to 30.92 Hz; 45.04 cm gives 30 Hz.
  const LoggedDuct g = logged_duct(10.0, 2, duct_length(10.0f, 2, 30.0f, 100.0f).lport, 30.0, 100.0);
  EXPECT_NEAR(g.tuning_hz, 30.917, 0.001);
  EXPECT_NEAR(g.length_for_fb_cm, 45.044, 0.001);
  // One duct: the logged length is already the rule's.
  const LoggedDuct one = logged_duct(10.0, 1, duct_length(10.0f, 1, 30.0f, 100.0f).lport, 30.0, 100.0);
  EXPECT_NEAR(one.length_change_cm, 0.0, 1e-5);
  EXPECT_NEAR(one.tuning_hz, 30.0, 1e-5);
}

TEST(DuctRule, UnusableInputsGiveNaN) {
  const struct {
    double d;
    long long n;
    double x, vb;  // x: Fb or length
  } bad[] = {{0.0, 1, 30.0, 50.0},  {-5.0, 1, 30.0, 50.0}, {kNaN, 1, 30.0, 50.0},
             {kInf, 1, 30.0, 50.0}, {5.0, 0, 30.0, 50.0},  {5.0, -1, 30.0, 50.0},
             {5.0, 1, kNaN, 50.0},  {5.0, 1, kInf, 50.0},  {5.0, 1, 30.0, 0.0},
             {5.0, 1, 30.0, kNaN},  {5.0, 1, 30.0, -kInf}};
  for (const auto& c : bad) {
    EXPECT_TRUE(std::isnan(duct_length_cm(c.d, c.n, c.x, c.vb))) << c.d << " " << c.n << " " << c.x;
    EXPECT_TRUE(std::isnan(duct_tuning_hz(c.d, c.n, c.x, c.vb))) << c.d << " " << c.n << " " << c.x;
  }
  EXPECT_TRUE(std::isnan(duct_length_cm(5.0, 1, 0.0, 50.0)));
  // An air column that is not positive has no tuning; a negative length
  // whose column is still positive has one.
  EXPECT_TRUE(std::isnan(duct_tuning_hz(5.0, 1, -3.7, 50.0)));
  EXPECT_TRUE(std::isnan(duct_tuning_hz(5.0, 1, -4.0, 50.0)));
  EXPECT_NEAR(duct_tuning_hz(5.0, 1, -1.0, 50.0), std::sqrt(23600.0 * 25.0 / (50.0 * 2.7)), 1e-9);
  EXPECT_TRUE(std::isnan(helmholtz_tuning_hz(0.0, 10.0, 50.0)));
  EXPECT_TRUE(std::isnan(helmholtz_tuning_hz(20.0, 0.0, 50.0)));
  // Overflow is NaN, never infinite.
  EXPECT_TRUE(std::isnan(duct_length_cm(1e200, 1, 1e-200, 1.0)));
  const LoggedDuct none = logged_duct(5.0, 2, kNaN, 30.0, 50.0);
  EXPECT_TRUE(std::isnan(none.tuning_hz) && std::isnan(none.length_change_cm));
  EXPECT_TRUE(std::isfinite(none.length_for_fb_cm));
}

TEST(DuctRule, AirSpeedOfAnOpening) {
  // 0.01 m^3/s through 50 cm^2 is 2 m/s; a round duct gives what
  // port_air_speed_ms gives.
  EXPECT_NEAR(opening_air_speed_ms(0.01, 50.0), 2.0, 1e-12);
  EXPECT_NEAR(opening_air_speed_ms(0.0526, std::numbers::pi * 6.25), 0.0526 / (std::numbers::pi * 6.25e-4),
              1e-9);
  for (double bad : {kNaN, -1.0, kInf}) EXPECT_TRUE(std::isnan(opening_air_speed_ms(bad, 50.0)));
  for (double bad : {kNaN, 0.0, -1.0, kInf}) EXPECT_TRUE(std::isnan(opening_air_speed_ms(0.01, bad)));
}

}  // namespace
