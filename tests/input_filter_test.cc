// The filters in front of the driver against their closed forms: the
// Butterworth high-pass's |H|^2 = x^2N/(1+x^2N), a Linkwitz transform that
// turns a sealed box into the second-order high-pass it aims at, and the
// series resistance worked out on the mechanical circuit by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#include "model/box_model.h"
#include "model/driver_circuit.h"
#include "model/input_filter.h"
#include "model/response_search.h"
#include "model/transfer_function.h"
#include "reference_woofer.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = std::numbers::pi;
constexpr Driver kWoof8 = reference::model_driver<Driver>(reference::woof8);
const Box kVented{BoxKind::vented, 34.0, 32.0};
const Box kSealed{BoxKind::sealed, 20.0, 0.0};

InputFilter highpass(int order, double f) {
  InputFilter filter;
  filter.highpass = ButterworthHighPass{order, f};
  return filter;
}

TEST(InputFilter, ButterworthPolynomials) {
  const double r2 = std::sqrt(2.0);
  const double b4a = std::sqrt(4.0 + 2.0 * r2);
  const double expected[4][5] = {
      {1, 1}, {1, r2, 1}, {1, 2, 2, 1}, {1, b4a, 2 + r2, b4a, 1}};
  for (int n = 1; n <= 4; ++n) {
    double c[5];
    ASSERT_TRUE(butterworth_polynomial(n, c));
    for (int k = 0; k <= n; ++k) EXPECT_NEAR(c[k], expected[n - 1][k], 1e-14) << n << " " << k;
  }
  double c[5];
  EXPECT_FALSE(butterworth_polynomial(0, c));
  EXPECT_FALSE(butterworth_polynomial(5, c));
}

// SPL with the high-pass = SPL without + 20 log10|H|, excursion and port
// flow times |H|, at every order, in both boxes.
TEST(InputFilter, HighPassScalesTheCircuit) {
  for (const Box& box : {kVented, kSealed}) {
    for (int order = 1; order <= 4; ++order) {
      for (double fc : {18.0, 25.0}) {
        const InputFilter filter = highpass(order, fc);
        for (double f : {10.0, 17.0, 25.0, 40.0, 120.0, 1000.0}) {
          SCOPED_TRACE(::testing::Message() << order << " " << fc << " " << f);
          const double x2n = std::pow(f / fc, 2 * order);
          const double mag = std::sqrt(x2n / (1.0 + x2n));
          const CircuitPoint bare = circuit_at(kWoof8, box, 7.0, 220.0, 30.0, f);
          const CircuitPoint with = circuit_at(kWoof8, box, 7.0, 220.0, 30.0, f, filter);
          EXPECT_NEAR(with.spl_db, bare.spl_db + 20.0 * std::log10(mag), 1e-9);
          EXPECT_NEAR(with.excursion_mm, bare.excursion_mm * mag, 1e-12 * bare.excursion_mm);
          if (box.kind == BoxKind::vented) {
            EXPECT_NEAR(with.port_flow_m3s, bare.port_flow_m3s * mag, 1e-12 * bare.port_flow_m3s);
          }
          EXPECT_NEAR(design_response_db(kWoof8, box, 7.0, filter, f),
                      response_db(kWoof8, box, 7.0, f) + 20.0 * std::log10(mag), 1e-9);
        }
      }
    }
  }
  // No filter at all is the plain circuit, bit for bit.
  const CircuitPoint a = circuit_at(kWoof8, kVented, 7.0, 220.0, 30.0, 33.0);
  const CircuitPoint b = circuit_at(kWoof8, kVented, 7.0, 220.0, 30.0, 33.0, InputFilter{});
  EXPECT_EQ(a.spl_db, b.spl_db);
  EXPECT_EQ(a.excursion_mm, b.excursion_mm);
  EXPECT_EQ(a.port_flow_m3s, b.port_flow_m3s);
}

// A sealed box at (fc, Qtc) behind a Linkwitz transform from (fc, Qtc) to
// (FP, QP) is the high-pass s^2/(s^2 + s wp/QP + wp^2); its boost is
// 40 log10(fc/FP).
TEST(InputFilter, LinkwitzTransformGivesItsTarget) {
  const double fc = sealed_fc(kWoof8, kSealed.vb);
  const double qtc = sealed_qtc(kWoof8, kSealed.vb);
  for (const auto& [fp, qp] : {std::pair{20.0, 0.707}, std::pair{25.0, 0.5}}) {
    InputFilter filter;
    filter.linkwitz = LinkwitzTransform{true, fc, qtc, fp, qp};
    EXPECT_NEAR(linkwitz_boost_db(filter.linkwitz), 40.0 * std::log10(fc / fp), 1e-12);
    EXPECT_NEAR(20.0 * std::log10(std::abs(linkwitz_response(filter.linkwitz, 1e-3))),
                linkwitz_boost_db(filter.linkwitz), 1e-6);
    for (double f : {5.0, 15.0, 20.0, 31.0, 60.0, 400.0}) {
      const std::complex<double> s(0.0, 2.0 * kPi * f);
      const double wp = 2.0 * kPi * fp;
      const double target = 20.0 * std::log10(std::abs(s * s / (s * s + s * wp / qp + wp * wp)));
      EXPECT_NEAR(design_response_db(kWoof8, kSealed, kInf, filter, f), target, 1e-9) << f;
      // The circuit's level follows the same curve.
      EXPECT_NEAR(circuit_at(kWoof8, kSealed, kInf, 220.0, 1.0, f, filter).spl_db,
                  sensitivity_db(kWoof8) + target, 1e-6)
          << f;
    }
  }
}

// Rs: QES' = QES (Re+Rs)/Re, QTS' with the same QMS; the cone driven by
// F = Bl V/(Re+Rs), V = sqrt(P Re), against Zm = s Mms + Rms + Bl^2/(Re+Rs)
// + 1/(s Cms) + Sd^2/(s C_AB).
TEST(InputFilter, SeriesResistanceInTheCircuit) {
  const SeriesResistance series{6.0, 1.5};
  const Driver through = driver_through(kWoof8, series);
  EXPECT_NEAR(through.qes, 0.42 * 7.5 / 6.0, 1e-15);
  const double qms = 0.42 * 0.38 / (0.42 - 0.38);
  EXPECT_NEAR(1.0 / through.qts, 1.0 / qms + 1.0 / through.qes, 1e-12);
  EXPECT_NEAR(series_level_db(series), 20.0 * std::log10(6.0 / 7.5), 1e-14);

  InputFilter filter;
  filter.series = series;
  const DriverMechanics m = driver_mechanics(kWoof8, 220.0);
  const double bl2 = m.bl2_over_re * 6.0;
  const double rms = m.rmt - m.bl2_over_re;
  const double c = sound_speed_m_per_s();
  const double cab = kSealed.vb * 1e-3 / (kAirDensity * c * c);
  const double power = 30.0;
  const double force = std::sqrt(bl2) * std::sqrt(power * 6.0) / 7.5;
  for (double f : {15.0, 40.0, 70.0, 300.0}) {
    const std::complex<double> s(0.0, 2.0 * kPi * f);
    const std::complex<double> zm =
        s * m.mms + rms + bl2 / 7.5 + 1.0 / (s * m.cms) + m.sd_m2 * m.sd_m2 / (s * cab);
    const double x_mm = std::sqrt(2.0) * std::abs(force / zm) / (2.0 * kPi * f) * 1000.0;
    EXPECT_NEAR(circuit_at(kWoof8, kSealed, kInf, 220.0, power, f, filter).excursion_mm, x_mm,
                1e-9 * x_mm)
        << f;
  }
  // High up the level falls by 20 log10(Re/(Re+Rs)).
  EXPECT_NEAR(circuit_at(kWoof8, kSealed, kInf, 220.0, 1.0, 5000.0, filter).spl_db,
              sensitivity_db(kWoof8) + series_level_db(series), 2e-3);

  // With the coil's inductance as well, the current is V/(Re + Rs + jwLe +
  // Zmot): against the driver without either, the level moves by
  // 20 log10 |Z0/(Z0 + Rs + jwLe)|, Z0 = Re + Zmot the plain driver's
  // impedance.
  Driver coil = kWoof8;
  coil.re_ohm = 6.0;
  coil.le_mh = 0.9;
  Driver plain = kWoof8;
  plain.re_ohm = 6.0;
  for (double f : {20.0, 45.0, 200.0, 900.0}) {
    const std::complex<double> z0 = 6.0 * impedance_ratio_complex(plain, kVented, 7.0, f);
    const std::complex<double> z = z0 + 1.5 + std::complex<double>(0.0, 2.0 * kPi * f * 0.9e-3);
    const double moved = 20.0 * std::log10(std::abs(z0 / z));
    EXPECT_NEAR(circuit_at(coil, kVented, 7.0, 220.0, power, f, filter).spl_db,
                circuit_at(plain, kVented, 7.0, 220.0, power, f).spl_db + moved, 1e-9)
        << f;
  }
}

TEST(InputFilter, RefusesWhatIsNotAFilter) {
  const InputFilter bad[] = {
      highpass(5, 20.0), highpass(2, 0.0), highpass(-1, 20.0),
      [] { InputFilter f; f.linkwitz = LinkwitzTransform{true, 30.0, 0.0, 20.0, 0.7}; return f; }(),
      [] { InputFilter f; f.series = SeriesResistance{0.0, 1.0}; return f; }(),
      [] { InputFilter f; f.series = SeriesResistance{6.0, -1.0}; return f; }(),
  };
  for (const InputFilter& f : bad) {
    EXPECT_FALSE(input_filter_valid(f));
    EXPECT_TRUE(std::isnan(circuit_at(kWoof8, kVented, 7.0, 220.0, 30.0, 40.0, f).spl_db));
    EXPECT_TRUE(std::isnan(design_response_db(kWoof8, kVented, 7.0, f, 40.0)));
  }
  // Rs needs QMS, which needs QES > QTS.
  InputFilter rs;
  rs.series = SeriesResistance{6.0, 1.0};
  EXPECT_TRUE(std::isnan(driver_through(Driver{30.0, 0.4, 40.0, 0.4}, rs).qts));
}

// The group delay with a filter adds the filter's own: the phase of a
// first-order high-pass jw/(jw + wc) is atan(wc/w), whose -d/dw is
// wc/(w^2 + wc^2).
TEST(InputFilter, GroupDelayAddsTheFilters) {
  const double fc = 20.0;
  for (double f : {10.0, 30.0, 90.0}) {
    const double w = 2.0 * kPi * f, wc = 2.0 * kPi * fc;
    EXPECT_NEAR(design_group_delay_ms(kWoof8, kVented, 7.0, highpass(1, fc), f),
                group_delay_ms(kWoof8, kVented, 7.0, f) + 1000.0 * wc / (w * w + wc * wc), 1e-9)
        << f;
  }
}

}  // namespace

namespace {

// The searched F3 and peak of a design against its response on a fine
// grid: -3 dB at the F3 and above -3 dB everywhere over it; the peak as
// high as any grid point and where the response has that height.
TEST(InputFilter, TheF3AndPeakAreThoseOfTheFilteredResponse) {
  // Without a filter they are the box's own.
  for (const Box& b : {kSealed, kVented}) {
    EXPECT_NEAR(design_f3_hz(kWoof8, b, 7.0, {}), exact_f3(kWoof8, b, 7.0),
                1e-9 * exact_f3(kWoof8, b, 7.0));
    const Peak p = design_peak(kWoof8, b, 7.0, {});
    const Peak q = response_peak(kWoof8, b, 7.0);
    EXPECT_EQ(p.present, q.present);
    if (q.present) {
      EXPECT_NEAR(p.db, q.db, 1e-9);
    }
  }
  // The sealed box (fc 63.2 Hz, Qtc 0.60) brought to Q 0.7 at 30 Hz, and
  // to Q 1.2 at 25 Hz, which rises to a peak.
  const double fc = sealed_fc(kWoof8, kSealed.vb), qtc = sealed_qtc(kWoof8, kSealed.vb);
  InputFilter lt;
  lt.linkwitz = {true, fc, qtc, 30.0, 0.7};
  InputFilter peaky;
  peaky.linkwitz = {true, fc, qtc, 25.0, 1.2};
  InputFilter rs;
  rs.series = {1.0, 6.0};
  const struct Case {
    const char* what;
    Box box;
    InputFilter filter;
  } cases[] = {
      {"sealed, high-pass 30 Hz order 2", kSealed, highpass(2, 30.0)},
      {"vented, high-pass 25 Hz order 4", kVented, highpass(4, 25.0)},
      {"sealed, Linkwitz", kSealed, lt},
      {"sealed, Linkwitz with a peak", kSealed, peaky},
      {"vented, series resistance", kVented, rs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double f3 = design_f3_hz(kWoof8, c.box, 7.0, c.filter);
    ASSERT_TRUE(std::isfinite(f3));
    EXPECT_NEAR(design_response_db(kWoof8, c.box, 7.0, c.filter, f3), -3.0, 1e-9);
    double highest = -kInf, where = 0;
    for (double f = 1.0; f < 20000.0; f *= 1.0005) {
      const double v = design_response_db(kWoof8, c.box, 7.0, c.filter, f);
      if (f > f3 * 1.0000001) {
        ASSERT_GT(v, -3.0) << f;
      }
      if (v > highest) {
        highest = v;
        where = f;
      }
    }
    const Peak p = design_peak(kWoof8, c.box, 7.0, c.filter);
    if (highest > 1e-3) {
      ASSERT_TRUE(p.present);
      EXPECT_GE(p.db, highest - 1e-12);
      EXPECT_LT(p.db, highest + 1e-4);
      EXPECT_NEAR(p.f, where, 0.005 * where);
      EXPECT_NEAR(design_response_db(kWoof8, c.box, 7.0, c.filter, p.f), p.db, 1e-12);
    } else {
      EXPECT_FALSE(p.present && p.db > 1e-3);
    }
  }
  // The second-order high-pass of Q 1.2 that it becomes peaks at
  // Q / sqrt(1 - 1/(4 Q^2)), 2.29 dB, and falls to -3 dB where
  // x^4 / ((1 - x^2)^2 + x^2/Q^2) = 10^(-3/10), x = f/25 Hz.
  const double q = 1.2;
  EXPECT_NEAR(design_peak(kWoof8, kSealed, 7.0, peaky).db,
              20 * std::log10(q / std::sqrt(1.0 - 1.0 / (4.0 * q * q))), 1e-9);
  const double x = design_f3_hz(kWoof8, kSealed, 7.0, peaky) / 25.0;
  EXPECT_NEAR(std::pow(x, 4) / ((1 - x * x) * (1 - x * x) + x * x / (q * q)), std::pow(10.0, -0.3),
              1e-9);
}

}  // namespace

namespace {

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct FilterCase {
  const char* what;
  Box box;
  double ql;
  InputFilter filter;
};

std::vector<FilterCase> filter_cases() {
  InputFilter lt;
  lt.linkwitz = {true, 63.2, 0.6, 30.0, 0.7};
  InputFilter all = highpass(4, 18.0);
  all.linkwitz = {true, 45.0, 0.9, 25.0, 1.2};
  all.series = {6.0, 0.5};
  InputFilter rs;
  rs.series = {1.0, 6.0};
  return {
      {"sealed, high-pass 30 Hz order 2", kSealed, kInf, highpass(2, 30.0)},
      {"vented, high-pass 25 Hz order 4", kVented, 7.0, highpass(4, 25.0)},
      {"vented lossless, high-pass 20 Hz order 1", kVented, kInf, highpass(1, 20.0)},
      {"sealed, Linkwitz", kSealed, 7.0, lt},
      {"vented, all three", kVented, 3.0, all},
      {"vented, series resistance", kVented, 7.0, rs},
  };
}

}  // namespace

// The prepared filter's response is that of the two filters multiplied, to
// the bit, and so is a response put together from each section's quotient.
TEST(InputFilter, PreparedFilterAndQuotientsGiveTheSameBits) {
  for (const FilterCase& c : filter_cases()) {
    SCOPED_TRACE(c.what);
    const PreparedFilter prepared = prepare_filter(c.filter);
    for (int k = 0; k < 27; k += 2) {
      const Driver d = spread_driver(kWoof8, 15.0, k);
      const std::vector<RationalSection> sections = design_sections(d, c.box, c.ql, c.filter);
      ASSERT_FALSE(sections.empty());
      for (double f = 1.0; f < 20000.0; f *= 1.031) {
        const std::complex<double> want =
            highpass_response(c.filter.highpass, f) * linkwitz_response(c.filter.linkwitz, f);
        const std::complex<double> got = filter_response(prepared, f);
        ASSERT_TRUE(same_bits(got.real(), want.real()) && same_bits(got.imag(), want.imag())) << f;
        std::vector<std::complex<double>> q;
        for (const RationalSection& s : sections) q.push_back(section_quotient(s, f));
        ASSERT_TRUE(same_bits(quotients_response_db(q.data(), q.size()),
                              design_response_db(d, c.box, c.ql, c.filter, f))) << f;
      }
    }
  }
  EXPECT_TRUE(std::isnan(quotients_response_db(nullptr, 0)));
}

// The quick |N/D|^2 of every section stays within 1e-9 of the exact one
// where it is given (most of a curve), and the F3 search that leans on it
// finds the very F3 of the search that evaluates every point.
TEST(InputFilter, QuickSquaredQuotientsLeaveTheF3Unchanged) {
  int asked = 0, given = 0;
  for (const FilterCase& c : filter_cases()) {
    SCOPED_TRACE(c.what);
    for (int k = 0; k < 27; ++k) {
      const Driver d = spread_driver(kWoof8, 15.0, k);
      const std::vector<RationalSection> sections = design_sections(d, c.box, c.ql, c.filter);
      for (const RationalSection& s : sections)
        for (double f = 1.0; f < 20000.0; f *= 1.1) {
          double h2 = 1.0;
          ++asked;
          if (!multiply_squared_quotient(s, f, h2)) continue;
          ++given;
          const double m = std::abs(section_quotient(s, f));
          ASSERT_NEAR(h2 / (m * m), 1.0, 1e-9) << f;
        }
      double lo = sections.front().f0_hz, hi = lo;
      for (const RationalSection& s : sections) {
        lo = std::min(lo, s.f0_hz);
        hi = std::max(hi, s.f0_hz);
      }
      const auto level = [&](double f) { return sections_response_db(sections, f); };
      const double want = f3_search(level, 1e-3 * lo, 1e3 * hi);
      ASSERT_TRUE(std::isfinite(want));
      ASSERT_TRUE(same_bits(sections_f3_hz(sections), want)) << k;
      ASSERT_TRUE(same_bits(design_f3_hz(d, c.box, c.ql, c.filter), want)) << k;
    }
  }
  EXPECT_GT(given, asked * 9 / 10);
}
