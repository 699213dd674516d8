// The driven circuit against closed forms: the mechanical elements and the
// reference efficiency worked out by hand, the passband level (mass-
// controlled cone radiating into half space), the box model's transfer
// function at every frequency, the stiffness-controlled excursion of a
// sealed box, and the port alone radiating at the tuning of a lossless box.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#include "model/box_model.h"
#include "model/driver_circuit.h"
#include "reference_woofer.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = std::numbers::pi;

// WOOF8 of the test logs: FS 30 Hz, QTS 0.38, VAS 40 L, QES 0.42.
constexpr Driver kWoof8 = reference::model_driver<Driver>(reference::woof8);

double db10(double ratio) { return 10.0 * std::log10(ratio); }

struct Design {
  const char* name;
  Driver driver;
  Box box;
  double ql;
};

std::vector<Design> designs() {
  return {
      {"sealed 20 L", kWoof8, {BoxKind::sealed, 20.0, 0.0}, kInf},
      {"sealed 60 L", kWoof8, {BoxKind::sealed, 60.0, 0.0}, kInf},
      {"vented 30 L QL 7", kWoof8, {BoxKind::vented, 30.0, 31.7}, 7.0},
      {"vented 30 L lossless", kWoof8, {BoxKind::vented, 30.0, 31.7}, kInf},
      {"vented small box tuned high, QL 3", {35.0, 0.4, 40.0, 0.5}, {BoxKind::vented, 20.0, 60.0},
       3.0},
      {"vented big box, QL 15", {22.0, 0.55, 120.0, 0.7}, {BoxKind::vented, 25.0, 35.0}, 15.0},
  };
}

TEST(DriverCircuit, MechanicsAndEfficiencyByHand) {
  EXPECT_NEAR(sound_speed_m_per_s(), 344.42203558940673, 1e-12);
  // Sd 220 cm^2: Cms = 0.040/(1.18 c^2 0.022^2), Mms = 1/((60 pi)^2 Cms),
  // Bl^2/Re = 60 pi Mms/0.42, Rmt = 60 pi Mms/0.38.
  const DriverMechanics m = driver_mechanics(kWoof8, 220.0);
  EXPECT_NEAR(m.sd_m2, 0.022, 1e-15);
  EXPECT_NEAR(m.cms, 5.904060023150149e-4, 1e-15);
  EXPECT_NEAR(m.mms, 0.047670201731732906, 1e-12);
  EXPECT_NEAR(m.bl2_over_re, 21.394336507936504, 1e-9);
  EXPECT_NEAR(m.rmt, 23.646371929824554, 1e-9);
  // The elements give back the driver: fs = 1/(2 pi sqrt(Mms Cms)).
  EXPECT_NEAR(1.0 / (2.0 * kPi * std::sqrt(m.mms * m.cms)), 30.0, 1e-9);

  // eta0 = 4 pi^2 30^3 0.04 / (c^3 0.42) = 0.248 %; 112.087 dB + 10 log10 eta0.
  EXPECT_NEAR(reference_efficiency(kWoof8), 0.002484628224379302, 1e-15);
  EXPECT_NEAR(sensitivity_db(kWoof8), 86.03994491105162, 1e-9);
  EXPECT_NEAR(sensitivity_db(kWoof8) - db10(reference_efficiency(kWoof8)), 112.08733076780132,
              1e-9);
  // 2.83 V is 1.00113 W into 8 ohm and 2.0022 W into 4 ohm.
  EXPECT_NEAR(sensitivity_2v83_db(kWoof8, 8.0), 86.03994491105162 + 0.004828840566369166, 1e-9);
  EXPECT_NEAR(sensitivity_2v83_db(kWoof8, 4.0), 86.03994491105162 + 3.0151287972061813, 1e-9);
  // eta0 goes as FS^3 VAS / QES: twice VAS is +3 dB, twice FS +9 dB.
  EXPECT_NEAR(sensitivity_db({30.0, 0.38, 80.0, 0.42}) - sensitivity_db(kWoof8), db10(2.0), 1e-9);
  EXPECT_NEAR(sensitivity_db({60.0, 0.38, 40.0, 0.42}) - sensitivity_db(kWoof8), db10(8.0), 1e-9);
}

TEST(DriverCircuit, PassbandLevelIsTheSensitivity) {
  // Far above every resonance the cone is mass controlled and radiates
  // eta0 P into half space, whatever the box and the cone area.
  for (const Design& c : designs()) {
    for (double power : {1.0, 50.0, 400.0}) {
      for (double sd : {kNaN, 120.0, 880.0}) {
        const double spl = circuit_at(c.driver, c.box, c.ql, sd, power, 1e6).spl_db;
        EXPECT_NEAR(spl, sensitivity_db(c.driver) + db10(power), 1e-6)
            << c.name << ", " << power << " W, Sd " << sd;
      }
    }
  }
}

TEST(DriverCircuit, LevelFollowsTheBoxModel) {
  // SPL - (sensitivity + 10 log10 P) is the transfer function of the box
  // model at every frequency; the cone area changes neither it nor the port
  // flow.
  for (const Design& c : designs()) {
    const double sens = sensitivity_db(c.driver);
    for (double f = 2.0; f < 5000.0; f *= 1.07) {
      const CircuitPoint a = circuit_at(c.driver, c.box, c.ql, kNaN, 20.0, f);
      const CircuitPoint b = circuit_at(c.driver, c.box, c.ql, 350.0, 20.0, f);
      const double expect = response_db(c.driver, c.box, c.ql, f);
      ASSERT_NEAR(a.spl_db - sens - db10(20.0), expect, 1e-9) << c.name << " at " << f;
      ASSERT_NEAR(b.spl_db, a.spl_db, 1e-9) << c.name << " at " << f;
      if (c.box.kind == BoxKind::vented)
        ASSERT_NEAR(b.port_flow_m3s, a.port_flow_m3s, 1e-9 * a.port_flow_m3s)
            << c.name << " at " << f;
      else
        ASSERT_TRUE(std::isnan(a.port_flow_m3s) && std::isnan(b.port_flow_m3s)) << c.name;
      ASSERT_TRUE(std::isnan(a.excursion_mm)) << c.name;
      ASSERT_TRUE(std::isfinite(b.excursion_mm)) << c.name;
    }
  }
}

TEST(DriverCircuit, SealedExcursionLimits) {
  // F = sqrt(Bl^2/Re P) RMS. Far below fc the cone is stiffness controlled by
  // the suspension and the box air together: x = sqrt(2) F Cms/(1 + alpha).
  // Far above it, mass controlled: x = sqrt(2) F/(Mms w^2).
  const double sd = 220.0;
  const double cms = 0.040 / (1.18 * std::pow(sound_speed_m_per_s(), 2) * 0.022 * 0.022);
  const double mms = 1.0 / (std::pow(2.0 * kPi * 30.0, 2) * cms);
  const double bl2_over_re = 2.0 * kPi * 30.0 * mms / 0.42;
  for (double vb : {10.0, 40.0, 160.0}) {
    const Box box{BoxKind::sealed, vb, 0.0};
    const double alpha = 40.0 / vb;
    for (double power : {1.0, 100.0}) {
      const double force = std::sqrt(bl2_over_re * power);
      const double low = std::sqrt(2.0) * force * cms / (1.0 + alpha) * 1000.0;
      EXPECT_NEAR(circuit_at(kWoof8, box, kInf, sd, power, 0.05).excursion_mm, low, 1e-5 * low)
          << vb << " L, " << power << " W";
      const double w = 2.0 * kPi * 5000.0;
      const double high = std::sqrt(2.0) * force / (mms * w * w) * 1000.0;
      EXPECT_NEAR(circuit_at(kWoof8, box, kInf, sd, power, 5000.0).excursion_mm, high, 1e-3 * high)
          << vb << " L, " << power << " W";
    }
  }
  // Excursion goes as the square root of the power and inversely as Sd.
  const Box box{BoxKind::sealed, 40.0, 0.0};
  const double x = circuit_at(kWoof8, box, kInf, 220.0, 10.0, 40.0).excursion_mm;
  EXPECT_NEAR(circuit_at(kWoof8, box, kInf, 220.0, 40.0, 40.0).excursion_mm, 2.0 * x, 1e-9 * x);
  EXPECT_NEAR(circuit_at(kWoof8, box, kInf, 440.0, 10.0, 40.0).excursion_mm, 0.5 * x, 1e-9 * x);
}

TEST(DriverCircuit, VentedPortAndCone) {
  const double sd = 220.0;
  const double c = sound_speed_m_per_s();
  const double cms = 0.040 / (1.18 * c * c * 0.022 * 0.022);
  const double mms = 1.0 / (std::pow(2.0 * kPi * 30.0, 2) * cms);
  const double force = std::sqrt(2.0 * kPi * 30.0 * mms / 0.42 * 50.0);
  for (double fb : {20.0, 31.7, 55.0}) {
    const Box box{BoxKind::vented, 30.0, fb};
    const double wb = 2.0 * kPi * fb;
    // Lossless at Fb: the box's admittance is zero, the cone stands still
    // and the box pressure F/Sd drives the port mass alone:
    // Up = F wb C_AB / Sd, C_AB = Vb/(rho0 c^2); it radiates
    // p = rho0 wb Up/(2 pi) at 1 m.
    const CircuitPoint at_fb = circuit_at(kWoof8, box, kInf, sd, 50.0, fb);
    const CircuitPoint below = circuit_at(kWoof8, box, kInf, sd, 50.0, fb / 3.0);
    EXPECT_LT(at_fb.excursion_mm, 1e-9 * below.excursion_mm) << fb;
    const double cab = 0.030 / (1.18 * c * c);
    const double up = force * wb * cab / 0.022;
    EXPECT_NEAR(at_fb.port_flow_m3s, std::sqrt(2.0) * up, 1e-9 * up) << fb;
    const double spl = 20.0 * std::log10(1.18 * wb * up / (2.0 * kPi) / 20e-6);
    EXPECT_NEAR(at_fb.spl_db, spl, 1e-9) << fb;
    // With losses the cone moves at Fb.
    EXPECT_GT(circuit_at(kWoof8, box, 7.0, sd, 50.0, fb).excursion_mm,
              1e-3 * below.excursion_mm) << fb;
    // Far below Fb the box air is not compressed: what the cone pushes
    // leaves through the port, Up = Ud (peak: Sd w x).
    for (double ql : {kInf, 7.0}) {
      const double f = fb / 1000.0;
      const CircuitPoint p = circuit_at(kWoof8, box, ql, sd, 50.0, f);
      const double ud = 0.022 * 2.0 * kPi * f * p.excursion_mm / 1000.0;
      EXPECT_NEAR(p.port_flow_m3s / ud, 1.0, 1e-5) << fb << " QL " << ql;
    }
    // Far above Fb the port's mass blocks it: the flow falls as 1/f^2
    // relative to the cone's.
    const CircuitPoint high = circuit_at(kWoof8, box, kInf, sd, 50.0, 100.0 * fb);
    const double ud_high = 0.022 * 2.0 * kPi * 100.0 * fb * high.excursion_mm / 1000.0;
    EXPECT_NEAR(high.port_flow_m3s / ud_high, 1e-4, 1e-6) << fb;
  }
}

TEST(DriverCircuit, PortAirSpeed) {
  // 0.01 m^3/s through one 10 cm duct (78.54 cm^2): 1.2732 m/s.
  EXPECT_NEAR(port_air_speed_ms(0.01, 1, 10.0), 1.2732395447351628, 1e-12);
  const struct {
    double flow;
    long long qt;
    double d;
  } cases[] = {{0.01, 1, 10.0}, {0.0042, 3, 5.5}, {1e-5, 1, 0.3}, {2.0, 4, 25.0}};
  for (const auto& c : cases) {
    const double v = port_air_speed_ms(c.flow, c.qt, c.d);
    EXPECT_NEAR(v, c.flow / (c.qt * kPi * std::pow(c.d / 200.0, 2)), 1e-12 * v);
    // Area goes as d^2 and as the number of ducts.
    EXPECT_NEAR(port_air_speed_ms(c.flow, c.qt, 2.0 * c.d), v / 4.0, 1e-12 * v);
    EXPECT_NEAR(port_air_speed_ms(c.flow, 2 * c.qt, c.d), v / 2.0, 1e-12 * v);
    EXPECT_NEAR(port_air_speed_ms(3.0 * c.flow, c.qt, c.d), 3.0 * v, 1e-12 * v);
  }
  EXPECT_EQ(port_air_speed_ms(0.0, 1, 5.0), 0.0);
  const struct {
    double flow;
    long long qt;
    double d;
  } bad[] = {{0.01, 0, 5.0},  {0.01, -1, 5.0},   {0.01, 1, 0.0},  {0.01, 1, -5.0},
             {0.01, 1, kNaN}, {0.01, 1, kInf},   {kNaN, 1, 5.0},  {kInf, 1, 5.0},
             {-0.01, 1, 5.0}, {1e300, 1, 1e-10}};
  for (const auto& c : bad)
    EXPECT_TRUE(std::isnan(port_air_speed_ms(c.flow, c.qt, c.d)))
        << c.flow << " " << c.qt << " " << c.d;
}

TEST(DriverCircuit, NonPhysicalInputsGiveNaN) {
  const Box sealed{BoxKind::sealed, 40.0, 0.0};
  const Box vented{BoxKind::vented, 40.0, 30.0};
  const struct {
    const char* name;
    Driver driver;
    Box box;
    double ql;
    double power;
    double f;
  } cases[] = {
      {"FS 0", {0.0, 0.38, 40.0, 0.42}, sealed, 7.0, 1.0, 50.0},
      {"FS NaN", {kNaN, 0.38, 40.0, 0.42}, vented, 7.0, 1.0, 50.0},
      {"QTS -0.38", {30.0, -0.38, 40.0, 0.42}, sealed, 7.0, 1.0, 50.0},
      {"QTS inf", {30.0, kInf, 40.0, 0.42}, vented, 7.0, 1.0, 50.0},
      {"VAS 0", {30.0, 0.38, 0.0, 0.42}, sealed, 7.0, 1.0, 50.0},
      {"VAS inf", {30.0, 0.38, kInf, 0.42}, vented, 7.0, 1.0, 50.0},
      {"QES 0", {30.0, 0.38, 40.0, 0.0}, sealed, 7.0, 1.0, 50.0},
      {"QES NaN", {30.0, 0.38, 40.0, kNaN}, vented, 7.0, 1.0, 50.0},
      {"Vb 0", kWoof8, {BoxKind::sealed, 0.0, 0.0}, 7.0, 1.0, 50.0},
      {"Vb -30", kWoof8, {BoxKind::vented, -30.0, 30.0}, 7.0, 1.0, 50.0},
      {"Vb inf", kWoof8, {BoxKind::sealed, kInf, 0.0}, 7.0, 1.0, 50.0},
      {"Fb 0", kWoof8, {BoxKind::vented, 40.0, 0.0}, 7.0, 1.0, 50.0},
      {"Fb NaN", kWoof8, {BoxKind::vented, 40.0, kNaN}, 7.0, 1.0, 50.0},
      {"QL 0", kWoof8, vented, 0.0, 1.0, 50.0},
      {"QL -inf", kWoof8, vented, -kInf, 1.0, 50.0},
      {"QL NaN", kWoof8, vented, kNaN, 1.0, 50.0},
      {"power 0", kWoof8, sealed, 7.0, 0.0, 50.0},
      {"power -1", kWoof8, vented, 7.0, -1.0, 50.0},
      {"power inf", kWoof8, vented, 7.0, kInf, 50.0},
      {"f 0", kWoof8, sealed, 7.0, 1.0, 0.0},
      {"f -50", kWoof8, vented, 7.0, 1.0, -50.0},
      {"f NaN", kWoof8, vented, 7.0, 1.0, kNaN},
      {"f inf", kWoof8, sealed, 7.0, 1.0, kInf},
  };
  for (const auto& c : cases) {
    const CircuitPoint p = circuit_at(c.driver, c.box, c.ql, 220.0, c.power, c.f);
    EXPECT_TRUE(std::isnan(p.spl_db) && std::isnan(p.excursion_mm) && std::isnan(p.port_flow_m3s))
        << c.name;
  }
  // A sealed box ignores QL.
  EXPECT_TRUE(std::isfinite(circuit_at(kWoof8, sealed, kNaN, 220.0, 1.0, 50.0).spl_db));

  for (const Driver& d : {Driver{0.0, 0.38, 40.0, 0.42}, Driver{30.0, 0.38, kNaN, 0.42},
                          Driver{30.0, 0.38, 40.0, -0.42}, Driver{kInf, 0.38, 40.0, 0.42}}) {
    EXPECT_TRUE(std::isnan(reference_efficiency(d)));
    EXPECT_TRUE(std::isnan(sensitivity_db(d)));
    EXPECT_TRUE(std::isnan(sensitivity_2v83_db(d, 8.0)));
    EXPECT_TRUE(std::isnan(driver_mechanics(d, 220.0).cms));
  }
  // QTS is not needed for the efficiency, only for the circuit.
  EXPECT_TRUE(std::isfinite(sensitivity_db({30.0, kNaN, 40.0, 0.42})));
  EXPECT_TRUE(std::isnan(driver_mechanics({30.0, kNaN, 40.0, 0.42}, 220.0).rmt));
  for (double re : {0.0, -8.0, kNaN, kInf})
    EXPECT_TRUE(std::isnan(sensitivity_2v83_db(kWoof8, re))) << re;
  for (double sd : {0.0, -220.0, kNaN, kInf}) {
    const DriverMechanics m = driver_mechanics(kWoof8, sd);
    EXPECT_TRUE(std::isnan(m.sd_m2) && std::isnan(m.cms) && std::isnan(m.mms) &&
                std::isnan(m.bl2_over_re) && std::isnan(m.rmt))
        << sd;
    const CircuitPoint p = circuit_at(kWoof8, vented, 7.0, sd, 1.0, 50.0);
    EXPECT_TRUE(std::isnan(p.excursion_mm)) << sd;
    EXPECT_TRUE(std::isfinite(p.spl_db) && std::isfinite(p.port_flow_m3s)) << sd;
  }
}

}  // namespace

// The voice coil's inductance in series with the coil: the electrical side
// is Re + j w Le. Checked against the closed forms of the electrical side,
// which the circuit does not use (it works on the mechanical side).
Driver with_coil(Driver d, double re_ohm, double le_mh) {
  d.re_ohm = re_ohm;
  d.le_mh = le_mh;
  return d;
}

TEST(DriverCircuit, InductanceInSeriesWithTheCoil) {
  using Complex = std::complex<double>;
  for (const Design& c : designs()) {
    for (double le_mh : {0.2, 0.9, 3.0}) {
      const double re = 5.6;
      const Driver coil = with_coil(c.driver, re, le_mh);
      for (double f = 2.0; f < 5000.0; f *= 1.13) {
        const double w = 2.0 * kPi * f;
        // Z = Re + j w Le + Zmot, Zmot what the box model gives without Le.
        const Complex z0 = re * impedance_ratio_complex(c.driver, c.box, c.ql, f);
        const Complex z = z0 + Complex(0.0, w * le_mh * 1e-3);
        const Complex got = re * impedance_ratio_complex(coil, c.box, c.ql, f);
        ASSERT_NEAR(got.real(), z.real(), 1e-9 * std::abs(z)) << c.name << " at " << f;
        ASSERT_NEAR(got.imag(), z.imag(), 1e-9 * std::abs(z)) << c.name << " at " << f;
        ASSERT_NEAR(impedance_ratio(coil, c.box, c.ql, f), std::abs(z) / re, 1e-12 * std::abs(z))
            << c.name << " at " << f;
        // The current falls by Z0/(Z0 + j w Le), and with it the force,
        // the cone's velocity, the port's flow and the level.
        const double drop = std::abs(1.0 + Complex(0.0, w * le_mh * 1e-3) / z0);
        const CircuitPoint without = circuit_at(c.driver, c.box, c.ql, 220.0, 20.0, f);
        const CircuitPoint with = circuit_at(coil, c.box, c.ql, 220.0, 20.0, f);
        ASSERT_NEAR(with.spl_db, without.spl_db - 20.0 * std::log10(drop), 1e-9)
            << c.name << " at " << f << ", Le " << le_mh;
        ASSERT_NEAR(with.excursion_mm, without.excursion_mm / drop, 1e-9 * without.excursion_mm)
            << c.name << " at " << f;
        if (c.box.kind == BoxKind::vented) {
          ASSERT_NEAR(with.port_flow_m3s, without.port_flow_m3s / drop,
                      1e-9 * without.port_flow_m3s) << c.name << " at " << f;
        }
      }
    }
  }
  // An 8" woofer with 0.9 mH and Re 5.6 ohm reads about 36 % higher at
  // 1 kHz: |5.6 + j 5.655| / 5.6 = 1.42, the motional part adds little.
  const Box sealed{BoxKind::sealed, 40.0, 0.0};
  const double ratio = impedance_ratio(with_coil(kWoof8, 5.6, 0.9), sealed, kInf, 1000.0) /
                       impedance_ratio(kWoof8, sealed, kInf, 1000.0);
  EXPECT_GT(ratio, 1.3);
  EXPECT_LT(ratio, 1.5);
}

TEST(DriverCircuit, WithoutInductanceEveryFigureIsUnchangedToTheBit) {
  const auto same = [](double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  };
  for (const Design& c : designs()) {
    for (const Driver& d : {with_coil(c.driver, 5.6, 0.0), with_coil(c.driver, 5.6, kNaN),
                            with_coil(c.driver, kNaN, 0.0)}) {
      for (double f = 2.0; f < 5000.0; f *= 1.31) {
        const CircuitPoint a = circuit_at(c.driver, c.box, c.ql, 220.0, 20.0, f);
        const CircuitPoint b = circuit_at(d, c.box, c.ql, 220.0, 20.0, f);
        ASSERT_TRUE(same(a.spl_db, b.spl_db) && same(a.excursion_mm, b.excursion_mm) &&
                    same(a.port_flow_m3s, b.port_flow_m3s)) << c.name << " at " << f;
        ASSERT_TRUE(same(impedance_ratio(c.driver, c.box, c.ql, f),
                         impedance_ratio(d, c.box, c.ql, f))) << c.name << " at " << f;
      }
    }
  }
  // A negative or infinite inductance, or one without Re, is not physical.
  const Box box{BoxKind::vented, 30.0, 31.7};
  for (const Driver& d : {with_coil(kWoof8, 5.6, -0.5), with_coil(kWoof8, 5.6, kInf),
                          with_coil(kWoof8, kNaN, 0.9), with_coil(kWoof8, 0.0, 0.9)}) {
    EXPECT_TRUE(std::isnan(impedance_ratio(d, box, 7.0, 50.0)));
    EXPECT_TRUE(std::isnan(circuit_at(d, box, 7.0, 220.0, 20.0, 50.0).spl_db));
  }
  // With the inductance the circuit needs QMS (QES > QTS).
  EXPECT_TRUE(std::isnan(
      circuit_at(with_coil({30.0, 0.5, 40.0, 0.45}, 5.6, 0.9), box, 7.0, 220.0, 20.0, 50.0).spl_db));
  // The spread keeps the coil.
  const Driver spread = spread_driver(with_coil(kWoof8, 5.6, 0.9), 10.0, 0);
  EXPECT_EQ(spread.re_ohm, 5.6);
  EXPECT_EQ(spread.le_mh, 0.9);
}

namespace {

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The filters the prepared circuits are checked behind.
std::vector<InputFilter> test_filters() {
  std::vector<InputFilter> out(4);
  out[1].highpass = ButterworthHighPass{2, 20.0};
  out[2].highpass = ButterworthHighPass{4, 35.0};
  out[2].linkwitz = LinkwitzTransform{true, 45.0, 0.9, 25.0, 0.7};
  out[3].highpass = ButterworthHighPass{1, 15.0};
  out[3].series = SeriesResistance{6.0, 0.5};
  return out;
}

}  // namespace

// What the spread's curves take from one circuit (the box's admittance and
// the filter's gain at each frequency) gives every driver's points to the
// bit; without the level only the level is left out.
TEST(DriverCircuit, SharedFrequencyGivesEveryDriversPointsToTheBit) {
  std::vector<double> freqs = {0.0, -5.0, kNaN};
  for (double f = 10.0; f <= 1000.0; f *= 1.047) freqs.push_back(f);
  for (const Design& c : designs()) {
    const std::vector<InputFilter> filters = test_filters();
    for (std::size_t fi = 0; fi <= filters.size(); ++fi) {
      const bool filtered = fi < filters.size();
      for (double sd : {220.0, kNaN}) {
        const auto prepare = [&](const Driver& d) {
          return filtered ? prepare_circuit(d, c.box, c.ql, sd, 50.0, filters[fi])
                          : prepare_circuit(d, c.box, c.ql, sd, 50.0);
        };
        const PreparedCircuit own = prepare(c.driver);
        for (int k : {0, 13, 26}) {
          for (const Driver& d : {spread_driver(c.driver, 15.0, k),
                                  with_coil(spread_driver(c.driver, 15.0, k), 6.0, 0.8)}) {
            const PreparedCircuit circuit = prepare(d);
            for (double f : freqs) {
              const CircuitPoint want =
                  filtered ? circuit_at(d, c.box, c.ql, sd, 50.0, f, filters[fi])
                           : circuit_at(d, c.box, c.ql, sd, 50.0, f);
              const CircuitFrequency at = circuit_frequency(own, f);
              const CircuitPoint got = circuit_at(circuit, at);
              const CircuitPoint bare = circuit_at(circuit, at, false);
              ASSERT_TRUE(same_bits(got.spl_db, want.spl_db) &&
                          same_bits(got.excursion_mm, want.excursion_mm) &&
                          same_bits(got.port_flow_m3s, want.port_flow_m3s) &&
                          std::isnan(bare.spl_db) &&
                          same_bits(bare.excursion_mm, want.excursion_mm) &&
                          same_bits(bare.port_flow_m3s, want.port_flow_m3s))
                  << c.name << ", filter " << fi << ", sd " << sd << ", driver " << k << " at "
                  << f;
            }
          }
        }
      }
    }
  }
}

// The quick excursion and flow stay within their margin of the circuit's,
// and are there for most points of a curve.
TEST(DriverCircuit, QuickFiguresStayWithinTheirMargin) {
  int asked = 0, given = 0;
  for (const Design& c : designs()) {
    for (const InputFilter& filter : test_filters()) {
      for (int k = 0; k < 27; k += 4) {
        const Driver d = spread_driver(c.driver, 15.0, k);
        const PreparedCircuit circuit = prepare_circuit(d, c.box, c.ql, 220.0, 100.0, filter);
        for (double f = 10.0; f <= 1000.0; f *= 1.047) {
          const CircuitFrequency at = circuit_frequency(circuit, f);
          const CircuitPoint exact = circuit_at(circuit, at);
          double x = kNaN, flow = kNaN;
          ++asked;
          if (!quick_circuit(circuit, at, x, flow)) continue;
          ++given;
          ASSERT_NEAR(x / exact.excursion_mm, 1.0, kQuickCircuitMargin / 8) << c.name << " " << f;
          if (c.box.kind == BoxKind::vented) {
            ASSERT_NEAR(flow / exact.port_flow_m3s, 1.0, kQuickCircuitMargin / 8) << c.name << " " << f;
          } else {
            ASSERT_TRUE(std::isnan(flow));
          }
        }
      }
    }
  }
  EXPECT_GT(given, asked * 9 / 10);
  // None with the coil's inductance or without a cone area.
  const std::vector<Design> all = designs();
  const Design& c = all[2];
  double x = 0, flow = 0;
  const PreparedCircuit coil = prepare_circuit(with_coil(c.driver, 6.0, 0.8), c.box, c.ql, 220.0, 100.0);
  EXPECT_FALSE(quick_circuit(coil, circuit_frequency(coil, 40.0), x, flow));
  const PreparedCircuit no_sd = prepare_circuit(c.driver, c.box, c.ql, kNaN, 100.0);
  EXPECT_FALSE(quick_circuit(no_sd, circuit_frequency(no_sd, 40.0), x, flow));
}
