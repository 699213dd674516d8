// The box model against closed forms worked out by hand (sealed box:
// |G(j wc)| = Qtc, peak Q^2/sqrt(Q^2 - 1/4) at sqrt(1/(1 - 1/(2 Q^2))) fc,
// the -3 dB frequency from a quadratic in (f/fc)^2), the Butterworth
// vented alignment, and the vented response written independently as the
// equivalent circuit's output (driver loop, then box compliance, port mass
// and leakage in parallel).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#include "box_closed_forms.h"
#include "model/box_model.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = std::numbers::pi;

// fs 30 Hz, QTS 0.35, VAS 60 L, QES 0.4: QMS = 0.14/0.05 = 2.8.
constexpr Driver kDriver{30.0, 0.35, 60.0, 0.4};

// The sealed box that gives the driver a total Q of qtc.
Box sealed_for_qtc(const Driver& d, double qtc) {
  const double ratio = qtc / d.qts;
  return Box{BoxKind::sealed, d.vas / (ratio * ratio - 1.0), 0.0};
}

// QTS 0.383, alpha 1.414, Fb = FS: the fourth-order Butterworth alignment.
constexpr Driver kB4Driver{25.0, 0.383, 70.7, 0.42};
constexpr Box kB4Box{BoxKind::vented, 50.0, 25.0};

struct Design {
  const char* name;
  Driver driver;
  Box box;
  double ql;
};

// Alike cases for the checks that hold for every design.
std::vector<Design> designs() {
  return {
      {"sealed Qtc 0.5", kDriver, sealed_for_qtc(kDriver, 0.5), kInf},
      {"sealed Qtc 0.707", kDriver, sealed_for_qtc(kDriver, 0.707), kInf},
      {"sealed Qtc 1.1", kDriver, sealed_for_qtc(kDriver, 1.1), kInf},
      {"sealed Qtc 2.0", kDriver, sealed_for_qtc(kDriver, 2.0), kInf},
      {"B4 lossless", kB4Driver, kB4Box, kInf},
      {"B4 QL 7", kB4Driver, kB4Box, 7.0},
      {"B4 QL 1", kB4Driver, kB4Box, 1.0},
      {"vented low Q, big box", Driver{40.0, 0.25, 30.0, 0.3}, Box{BoxKind::vented, 60.0, 28.0}, 7.0},
      {"vented high Q, small box", Driver{22.0, 0.55, 120.0, 0.7}, Box{BoxKind::vented, 25.0, 35.0}, 15.0},
      {"vented tuned high, QL 3", Driver{35.0, 0.4, 40.0, 0.5}, Box{BoxKind::vented, 20.0, 60.0}, 3.0},
  };
}

TEST(BoxModel, SealedAnchors) {
  // |G(j wc)| = Qtc: 20 log10 0.707 = -3.0116 dB.
  const Box b707 = sealed_for_qtc(kDriver, 0.707);
  const double fc707 = sealed_fc(kDriver, b707.vb);
  EXPECT_NEAR(sealed_qtc(kDriver, b707.vb), 0.707, 1e-12);
  EXPECT_NEAR(response_db(kDriver, b707, kInf, fc707), -3.01, 0.01);
  EXPECT_NEAR(response_db(kDriver, b707, kInf, fc707), 20.0 * std::log10(0.707), 1e-9);
  // fc = FS sqrt(1 + VAS/Vb), here with Vb = VAS/3: 2 FS.
  EXPECT_NEAR(sealed_fc(kDriver, kDriver.vas / 3.0), 60.0, 1e-12);
  EXPECT_NEAR(sealed_qtc(kDriver, kDriver.vas / 3.0), 0.7, 1e-12);

  // Qtc 1: peak 1/sqrt(0.75) = +1.2494 dB at sqrt(2) fc.
  const Box b1 = sealed_for_qtc(kDriver, 1.0);
  const double fc1 = sealed_fc(kDriver, b1.vb);
  const Peak p1 = response_peak(kDriver, b1, kInf);
  EXPECT_TRUE(p1.present);
  EXPECT_NEAR(p1.db, 1.25, 0.01);
  EXPECT_NEAR(p1.db, 1.2493873660830006, 1e-9);
  EXPECT_NEAR(p1.f, std::sqrt(2.0) * fc1, 0.005 * fc1);

  // Qtc 2: 4/sqrt(3.75) = +6.3009 dB at sqrt(8/7) fc.
  const Box b2 = sealed_for_qtc(kDriver, 2.0);
  const Peak p2 = response_peak(kDriver, b2, kInf);
  EXPECT_TRUE(p2.present);
  EXPECT_NEAR(p2.db, 6.300887149282058, 1e-9);
  EXPECT_NEAR(p2.f / sealed_fc(kDriver, b2.vb), 1.0690449676496976, 1e-4);

  // Group delay at low frequency: 1/(Qtc 2 pi fc).
  for (double qtc : {0.5, 0.707, 1.0, 1.5}) {
    const Box b = sealed_for_qtc(kDriver, qtc);
    const double fc = sealed_fc(kDriver, b.vb);
    const double expect_ms = 1000.0 / (qtc * 2.0 * kPi * fc);
    EXPECT_NEAR(group_delay_ms(kDriver, b, kInf, fc / 1000.0), expect_ms, 0.005 * expect_ms)
        << "Qtc " << qtc;
  }
}

TEST(BoxModel, SealedF3MatchesClosedForm) {
  // (1 - g) u^2 + g (2 - 1/Q^2) u - g = 0, u = (f3/fc)^2, g = 10^-0.3.
  const struct {
    double qtc;
    double f3_over_fc;
  } cases[] = {{0.5, 1.556927036313096}, {0.707, 1.0013395369308686},
               {1.1, 0.7571902764050091}, {2.0, 0.6738960201798899}};
  for (const auto& c : cases) {
    const Box b = sealed_for_qtc(kDriver, c.qtc);
    EXPECT_NEAR(exact_f3(kDriver, b, kInf) / sealed_fc(kDriver, b.vb), c.f3_over_fc, 1e-9)
        << "Qtc " << c.qtc;
  }
}

TEST(BoxModel, ButterworthVentedAnchor) {
  // a1 = a3 = 1/0.383, a2 = 3.414: |D(j)| = |2 - a2| = 1.414, -3.009 dB.
  EXPECT_NEAR(response_db(kB4Driver, kB4Box, kInf, 25.0), -3.01, 0.01);
  EXPECT_NEAR(response_db(kB4Driver, kB4Box, kInf, 25.0), -3.0089881892176114, 1e-9);
  // Nearly maximally flat: QTS 0.383 is a little above 0.3827, so
  // a1^2 - 2 a2 < 0 and the response comes down to 0 dB from a rise of a few
  // thousandths of a dB; -3 dB is just above FS.
  const Peak p = response_peak(kB4Driver, kB4Box, kInf);
  EXPECT_TRUE(p.present);
  EXPECT_LT(p.db, 0.01);
  EXPECT_GT(p.f, 2.0 * 25.0);
  const double f3 = exact_f3(kB4Driver, kB4Box, kInf);
  EXPECT_GT(f3, 25.0);
  EXPECT_LT(f3, 25.0 * 1.001);
}

TEST(BoxModel, ResponseAgreesWithCircuit) {
  for (const Design& c : designs()) {
    for (double f : {3.0, 12.0, 25.0, 31.0, 47.0, 90.0, 400.0}) {
      const double expect = 20.0 * std::log10(std::abs(ClosedFormResponse(c.driver, c.box, c.ql, f)));
      EXPECT_NEAR(response_db(c.driver, c.box, c.ql, f), expect, 1e-9) << c.name << " at " << f;
    }
    EXPECT_NEAR(response_db(c.driver, c.box, c.ql, 1e6), 0.0, 1e-4) << c.name;
  }
}

// Group delay against -d(phase)/d(omega) of the directly computed response,
// by central differences with the phase step unwrapped.
TEST(BoxModel, GroupDelayMatchesPhaseDerivative) {
  for (const Design& c : designs()) {
    for (double f : {5.0, 18.0, 25.0, 33.0, 70.0, 250.0}) {
      const double df = f * 1e-5;
      double dphi = std::arg(ClosedFormResponse(c.driver, c.box, c.ql, f + df)) -
                    std::arg(ClosedFormResponse(c.driver, c.box, c.ql, f - df));
      if (dphi > kPi) dphi -= 2.0 * kPi;
      if (dphi < -kPi) dphi += 2.0 * kPi;
      const double numeric_ms = -1000.0 * dphi / (2.0 * kPi * 2.0 * df);
      const double model_ms = group_delay_ms(c.driver, c.box, c.ql, f);
      EXPECT_NEAR(model_ms, numeric_ms, 1e-5 + 1e-5 * std::abs(numeric_ms)) << c.name << " at " << f;
    }
  }
}

TEST(BoxModel, ExactF3IsTheHighestMinus3DbPoint) {
  for (const Design& c : designs()) {
    const double f3 = exact_f3(c.driver, c.box, c.ql);
    ASSERT_TRUE(std::isfinite(f3)) << c.name;
    EXPECT_NEAR(response_db(c.driver, c.box, c.ql, f3), -3.0, 1e-6) << c.name;
    // Above it the response stays above -3 dB; just below it, it is under.
    for (double k = 1.0005; k < 1e4; k *= 1.01)
      ASSERT_GT(response_db(c.driver, c.box, c.ql, f3 * k), -3.0) << c.name << " at " << f3 * k;
    EXPECT_LT(response_db(c.driver, c.box, c.ql, f3 * 0.9995), -3.0) << c.name;
  }
}

TEST(BoxModel, PeakIsTheGlobalMaximum) {
  for (const Design& c : designs()) {
    const Peak p = response_peak(c.driver, c.box, c.ql);
    double best = -kInf;
    double best_f = 0;
    for (double f = 0.5; f < 2e5; f *= 1.002) {
      const double v = response_db(c.driver, c.box, c.ql, f);
      if (v > best) {
        best = v;
        best_f = f;
      }
    }
    if (best > 1e-3) {
      EXPECT_TRUE(p.present) << c.name;
      EXPECT_GE(p.db, best - 1e-12) << c.name;
      EXPECT_LT(p.db, best + 1e-4) << c.name;  // the sampled point is within 0.1 %
      EXPECT_NEAR(p.f, best_f, 0.005 * best_f) << c.name;
      EXPECT_NEAR(response_db(c.driver, c.box, c.ql, p.f), p.db, 1e-12) << c.name;
    } else {
      EXPECT_FALSE(p.present) << c.name;
      EXPECT_EQ(p.db, 0.0) << c.name;
      EXPECT_TRUE(std::isnan(p.f)) << c.name;
    }
  }
  // The tables above must hold both kinds.
  EXPECT_TRUE(response_peak(kDriver, sealed_for_qtc(kDriver, 1.1), kInf).present);
  EXPECT_FALSE(response_peak(kDriver, sealed_for_qtc(kDriver, 0.707), kInf).present);
  EXPECT_TRUE(response_peak(Driver{22.0, 0.55, 120.0, 0.7}, Box{BoxKind::vented, 25.0, 35.0}, 15.0)
                  .present);
}

TEST(BoxModel, BoxLossesLowerTheBassAndRaiseF3) {
  double last_db = kInf;
  double last_f3 = 0;
  // From lossless to heavy losses the output at Fb falls and F3 rises.
  for (double ql : {kInf, 1e12, 15.0, 7.0, 3.0, 1.0}) {
    const double db = response_db(kB4Driver, kB4Box, ql, kB4Box.fb);
    const double f3 = exact_f3(kB4Driver, kB4Box, ql);
    if (ql == 1e12) {
      // The lossless limit of the coefficients is the general formula's.
      EXPECT_NEAR(db, last_db, 1e-9);
      EXPECT_NEAR(f3, last_f3, 1e-8 * f3);
    } else {
      EXPECT_LT(db, last_db) << "QL " << ql;
      EXPECT_GT(f3, last_f3) << "QL " << ql;
    }
    last_db = db;
    last_f3 = f3;
  }
  // Well above the box's frequencies the losses do not matter.
  EXPECT_NEAR(response_db(kB4Driver, kB4Box, 7.0, 2000.0),
              response_db(kB4Driver, kB4Box, kInf, 2000.0), 1e-3);
}

TEST(BoxModel, Impedance) {
  EXPECT_NEAR(mechanical_q(kDriver), 2.8, 1e-12);
  // Sealed: the peak at fc is 1 + QMS/QES = 1 + 2.8/0.4 = 8, and it is the peak.
  for (double qtc : {0.5, 0.707, 1.2}) {
    const Box b = sealed_for_qtc(kDriver, qtc);
    const double fc = sealed_fc(kDriver, b.vb);
    EXPECT_NEAR(impedance_ratio(kDriver, b, kInf, fc), 8.0, 1e-9) << "Qtc " << qtc;
    EXPECT_LT(impedance_ratio(kDriver, b, kInf, fc * 1.01), 8.0);
    EXPECT_LT(impedance_ratio(kDriver, b, kInf, fc * 0.99), 8.0);
    EXPECT_NEAR(impedance_ratio(kDriver, b, kInf, fc * 1e4), 1.0, 1e-3);
    EXPECT_NEAR(impedance_ratio(kDriver, b, kInf, fc * 1e-4), 1.0, 1e-3);
  }
  // Vented, lossless: exactly 1 at Fb, the minimum between two peaks.
  for (const Design& c : designs()) {
    if (c.box.kind != BoxKind::vented) continue;
    const double fb = c.box.fb;
    const double lossless = impedance_ratio(c.driver, c.box, kInf, fb);
    EXPECT_EQ(lossless, 1.0) << c.name;
    double below = 0, above = 0;
    for (double f = fb / 10.0; f < fb; f *= 1.01)
      below = std::max(below, impedance_ratio(c.driver, c.box, kInf, f));
    for (double f = fb * 1.01; f < fb * 10.0; f *= 1.01)
      above = std::max(above, impedance_ratio(c.driver, c.box, kInf, f));
    EXPECT_GT(below, 2.0) << c.name;
    EXPECT_GT(above, 2.0) << c.name;
    // The leakage resistance in parallel with the box keeps the impedance
    // at Fb above 1, the more the lower QL.
    if (!std::isinf(c.ql)) {
      const double leaky = impedance_ratio(c.driver, c.box, c.ql, fb);
      EXPECT_GT(leaky, 1.0) << c.name;
      EXPECT_GT(impedance_ratio(c.driver, c.box, c.ql / 2.0, fb), leaky) << c.name;
      // At Fb port mass and box compliance resonate and the box is the
      // leakage resistance alone, Ral/Ras = alpha QMS QL / h, in series
      // with the driver's loop 1 + QMS (q + 1/q) at q = j h.
      const double qms = mechanical_q(c.driver);
      const double h = fb / c.driver.fs;
      const double alpha = c.driver.vas / c.box.vb;
      const std::complex<double> q(0.0, h);
      const double expect =
          std::abs(1.0 + (qms / c.driver.qes) / (1.0 + qms * (q + 1.0 / q) + alpha * qms * c.ql / h));
      EXPECT_NEAR(leaky, expect, 1e-9 * expect) << c.name;
    }
  }
  // The B4 box by hand at f = FS (q = j, h = 1, alpha 1.414, QMS = 0.383*0.42/0.037):
  // box factor q^2 + 1 = 0 for the lossless box, so Z/Re = 1.
  EXPECT_EQ(impedance_ratio(kB4Driver, kB4Box, kInf, 25.0), 1.0);
  // No mechanical Q without QES > QTS: nothing drawn, but the response is.
  for (double qes : {0.0, 0.35, 0.3, -1.0, kNaN, kInf}) {
    const Driver d{30.0, 0.35, 60.0, qes};
    EXPECT_TRUE(std::isnan(mechanical_q(d))) << "QES " << qes;
    EXPECT_TRUE(std::isnan(impedance_ratio(d, sealed_for_qtc(d, 0.7), kInf, 50.0))) << "QES " << qes;
    EXPECT_TRUE(std::isfinite(response_db(d, sealed_for_qtc(d, 0.7), kInf, 50.0))) << "QES " << qes;
  }
}

TEST(BoxModel, NonPhysicalInputsGiveNaN) {
  const Box sealed{BoxKind::sealed, 40.0, 0.0};
  const Box vented{BoxKind::vented, 40.0, 30.0};
  const struct {
    const char* name;
    Driver driver;
    Box box;
    double ql;
  } cases[] = {
      {"Vb 0", kDriver, {BoxKind::sealed, 0.0, 0.0}, 7.0},
      {"Vb -1", kDriver, {BoxKind::vented, -1.0, 30.0}, 7.0},
      {"Vb NaN", kDriver, {BoxKind::sealed, kNaN, 0.0}, 7.0},
      {"Vb inf", kDriver, {BoxKind::vented, kInf, 30.0}, 7.0},
      {"Fb 0", kDriver, {BoxKind::vented, 40.0, 0.0}, 7.0},
      {"Fb -30", kDriver, {BoxKind::vented, 40.0, -30.0}, 7.0},
      {"Fb NaN", kDriver, {BoxKind::vented, 40.0, kNaN}, 7.0},
      {"Fb inf", kDriver, {BoxKind::vented, 40.0, kInf}, 7.0},
      {"QTS 0", {30.0, 0.0, 60.0, 0.4}, sealed, 7.0},
      {"QTS -0.3", {30.0, -0.3, 60.0, 0.4}, vented, 7.0},
      {"QTS NaN", {30.0, kNaN, 60.0, 0.4}, vented, 7.0},
      {"FS 0", {0.0, 0.35, 60.0, 0.4}, vented, 7.0},
      {"FS inf", {kInf, 0.35, 60.0, 0.4}, sealed, 7.0},
      {"FS -30", {-30.0, 0.35, 60.0, 0.4}, sealed, 7.0},
      {"VAS 0", {30.0, 0.35, 0.0, 0.4}, sealed, 7.0},
      {"VAS -60", {30.0, 0.35, -60.0, 0.4}, vented, 7.0},
      {"VAS/Vb overflows", {30.0, 0.35, 1e300, 0.4}, {BoxKind::sealed, 1e-300, 0.0}, 7.0},
      {"QL 0", kDriver, vented, 0.0},
      {"QL -7", kDriver, vented, -7.0},
      {"QL NaN", kDriver, vented, kNaN},
      {"QL -inf", kDriver, vented, -kInf},
  };
  for (const auto& c : cases) {
    for (double f : {10.0, 30.0, 100.0}) {
      EXPECT_TRUE(std::isnan(response_db(c.driver, c.box, c.ql, f))) << c.name;
      EXPECT_TRUE(std::isnan(group_delay_ms(c.driver, c.box, c.ql, f))) << c.name;
      EXPECT_TRUE(std::isnan(impedance_ratio(c.driver, c.box, c.ql, f))) << c.name;
    }
    EXPECT_TRUE(std::isnan(exact_f3(c.driver, c.box, c.ql))) << c.name;
    const Peak p = response_peak(c.driver, c.box, c.ql);
    EXPECT_FALSE(p.present) << c.name;
    EXPECT_TRUE(std::isnan(p.db)) << c.name;
    EXPECT_TRUE(std::isnan(p.f)) << c.name;
  }
  // The frequency itself.
  for (double f : {0.0, -10.0, kNaN, kInf, -kInf}) {
    for (const Box& b : {sealed, vented}) {
      EXPECT_TRUE(std::isnan(response_db(kDriver, b, 7.0, f))) << f;
      EXPECT_TRUE(std::isnan(group_delay_ms(kDriver, b, 7.0, f))) << f;
      EXPECT_TRUE(std::isnan(impedance_ratio(kDriver, b, 7.0, f))) << f;
    }
  }
  // A sealed box has no port and ignores QL.
  EXPECT_TRUE(std::isfinite(response_db(kDriver, sealed, kNaN, 50.0)));
  EXPECT_TRUE(std::isfinite(exact_f3(kDriver, sealed, -1.0)));
  EXPECT_TRUE(std::isnan(sealed_fc(kDriver, 0.0)));
  EXPECT_TRUE(std::isnan(sealed_qtc({30.0, 0.0, 60.0, 0.4}, 40.0)));
}

// Drivers far from the usual ones still give a finite F3 on the response,
// cheaply: the companion asks for 27 spread drivers per design.
TEST(BoxModel, ExtremeDriversAndSpeed) {
  const Design cases[] = {
      {"tiny VAS", {30.0, 0.35, 1e-6, 0.4}, {BoxKind::sealed, 50.0, 0.0}, kInf},
      {"huge VAS", {30.0, 0.35, 1e9, 0.4}, {BoxKind::sealed, 1.0, 0.0}, kInf},
      {"huge VAS vented", {30.0, 0.35, 1e9, 0.4}, {BoxKind::vented, 1.0, 40.0}, 7.0},
      {"QTS 0.01 vented", {30.0, 0.01, 60.0, 0.4}, {BoxKind::vented, 40.0, 30.0}, 7.0},
      {"QTS 50", {30.0, 50.0, 60.0, 0.4}, {BoxKind::sealed, 40.0, 0.0}, kInf},
      {"QL 1e-6", kDriver, {BoxKind::vented, 40.0, 30.0}, 1e-6},
      {"Fb 1e-3 Hz", kDriver, {BoxKind::vented, 40.0, 1e-3}, 7.0},
      {"Fb 1 MHz", kDriver, {BoxKind::vented, 40.0, 1e6}, 7.0},
  };
  for (const Design& c : cases) {
    const double f3 = exact_f3(c.driver, c.box, c.ql);
    ASSERT_TRUE(std::isfinite(f3)) << c.name;
    EXPECT_NEAR(response_db(c.driver, c.box, c.ql, f3), -3.0, 1e-6) << c.name;
    EXPECT_GT(response_db(c.driver, c.box, c.ql, f3 * 1.001), -3.0) << c.name;
    const Peak p = response_peak(c.driver, c.box, c.ql);
    EXPECT_TRUE(p.present ? std::isfinite(p.db) && std::isfinite(p.f) : p.db == 0.0) << c.name;
  }

  // The cost of an F3 and a peak, counted in response evaluations: a scan
  // and a refinement each, about six hundred together and under 10000 for
  // every box and every driver of its spread (a dense scan would pass it).
  long long most = 0;
  for (const Design& c : designs()) {
    for (int i = 0; i < 27; ++i) {
      const Driver d = spread_driver(c.driver, 15.0, i);
      long long f3_cost = 0, peak_cost = 0;
      const double f3 = exact_f3(d, c.box, c.ql, &f3_cost);
      const Peak peak = response_peak(d, c.box, c.ql, &peak_cost);
      // Counting does not change what is found.
      EXPECT_TRUE(f3 == exact_f3(d, c.box, c.ql) || std::isnan(f3));
      EXPECT_TRUE(peak.db == response_peak(d, c.box, c.ql).db || std::isnan(peak.db));
      EXPECT_GT(f3_cost, 0);
      EXPECT_GT(peak_cost, 0);
      most = std::max(most, f3_cost + peak_cost);
    }
  }
  EXPECT_LT(most, 10000) << "one F3 and peak cost " << most << " response evaluations";
  EXPECT_GT(most, 100);
}

TEST(BoxModel, SpreadDrivers) {
  EXPECT_EQ(spread_driver_count(15.0), 27);
  EXPECT_EQ(spread_driver_count(0.0), 1);
  for (double bad : {-5.0, 100.0, 250.0, kNaN, kInf})
    EXPECT_EQ(spread_driver_count(bad), 0) << bad;

  const Driver d0 = spread_driver(kDriver, 0.0, 0);
  EXPECT_EQ(d0.fs, kDriver.fs);
  EXPECT_EQ(d0.qts, kDriver.qts);
  EXPECT_EQ(d0.vas, kDriver.vas);
  EXPECT_EQ(d0.qes, kDriver.qes);
  EXPECT_TRUE(std::isnan(spread_driver(kDriver, 0.0, 1).fs));

  std::vector<Driver> all;
  for (int i = 0; i < 27; ++i) all.push_back(spread_driver(kDriver, 15.0, i));
  EXPECT_EQ(all[13].fs, kDriver.fs);
  EXPECT_EQ(all[13].qts, kDriver.qts);
  EXPECT_EQ(all[13].vas, kDriver.vas);
  EXPECT_EQ(all[13].qes, kDriver.qes);
  for (int i = 0; i < 27; ++i) {
    for (int j = i + 1; j < 27; ++j)
      EXPECT_FALSE(all[i].fs == all[j].fs && all[i].qts == all[j].qts && all[i].vas == all[j].vas)
          << i << " and " << j;
    // Each parameter at one of its three values; QES moves with QTS, so
    // QMS moves with them and stays defined.
    for (double k : {all[i].fs / kDriver.fs, all[i].qts / kDriver.qts, all[i].vas / kDriver.vas}) {
      EXPECT_TRUE(std::abs(k - 0.85) < 1e-12 || std::abs(k - 1.0) < 1e-12 ||
                  std::abs(k - 1.15) < 1e-12)
          << i << ": " << k;
    }
    EXPECT_NEAR(all[i].qes / all[i].qts, kDriver.qes / kDriver.qts, 1e-12) << i;
    EXPECT_NEAR(mechanical_q(all[i]) / mechanical_q(kDriver), all[i].qts / kDriver.qts, 1e-12) << i;
  }
  EXPECT_TRUE(std::isnan(spread_driver(kDriver, 15.0, 27).fs));
  EXPECT_TRUE(std::isnan(spread_driver(kDriver, 15.0, -1).qts));
  EXPECT_TRUE(std::isnan(spread_driver(kDriver, kNaN, 0).vas));
}

}  // namespace

// The quick |G|^2 stays within its margin of the level where it is given
// (most of a curve), and the F3 search that leans on it finds the very F3
// of the search that evaluates every point.
TEST(BoxModel, QuickResponseLeavesTheF3Unchanged) {
  const Driver woofers[] = {{30.0, 0.38, 40.0, 0.42}, {35.0, 0.4, 40.0, 0.5}, {22.0, 0.55, 120.0, 0.7}};
  const Box boxes[] = {{BoxKind::sealed, 20.0, 0.0}, {BoxKind::sealed, 80.0, 0.0},
                       {BoxKind::vented, 30.0, 31.7}, {BoxKind::vented, 20.0, 60.0}};
  int asked = 0, given = 0;
  for (const Driver& woofer : woofers)
    for (const Box& b : boxes)
      for (double ql : {3.0, 7.0, kInf})
        for (int k = 0; k < 27; k += 2) {
          const Driver d = spread_driver(woofer, 15.0, k);
          const BoxPolynomial r = box_polynomial(d, b, ql);
          ASSERT_GT(r.order, 0);
          for (double f = 1.0; f < 20000.0; f *= 1.1) {
            double h2 = 1.0;
            ++asked;
            if (!multiply_quick_response(r, f, h2)) continue;
            ++given;
            ASSERT_NEAR(h2 / std::pow(10.0, polynomial_response_db(r, f) / 10.0), 1.0, 1e-9) << f;
          }
          BoxPolynomial unit = r;
          unit.f0 = 1.0;
          double bound = 0;
          for (int i = 0; i <= r.order; ++i) bound = std::max(bound, std::abs(r.c[i]));
          bound += 1.0;
          const auto level = [&](double x) { return polynomial_response_db(unit, x); };
          const double want = r.f0 * f3_search(level, 0.01 / bound, 100.0 * bound);
          ASSERT_TRUE(std::isfinite(want));
          const double got = exact_f3(d, b, ql);
          ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << got << " " << want;
        }
  EXPECT_GT(given, asked * 9 / 10);
}
