// The alignments against published tables (Thiele's lossless rows, the
// fourth-order Butterworth box with losses) and against the polynomials
// they promise, recomputed from the box and the driver's own QTS.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/alignments.h"
#include "model/box_model.h"
#include "reference_woofer.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

Driver driver_with_qts(double qts) { return Driver{30.0, qts, 40.0, qts * 1.2}; }

// Where a Butterworth high-pass of order n, x^2n/(1+x^2n) at x = f/f0, is
// -3 dB (not -3.01 dB): x = (k/(1-k))^(1/2n), k = 10^-0.3.
double butterworth_f3_ratio(int n) {
  const double k = std::pow(10.0, -0.3);
  return std::pow(k / (1.0 - k), 1.0 / (2.0 * n));
}

TEST(Alignments, B4WithAndWithoutLosses) {
  const struct {
    double ql, total_q, alpha;
  } cases[] = {
      {kInf, 0.38268343, 1.41421356},  // Thiele's B4: Qt 0.383, alpha 1.414
      {7.0, 0.4048, 1.0613},           // with QL 7: Qt 0.405, alpha 1.061
      {15.0, 0.3927, 1.2444},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ql);
    const B4Point b4 = b4_point(c.ql);
    EXPECT_NEAR(b4.total_q, c.total_q, 5e-5);
    EXPECT_NEAR(b4.alpha, c.alpha, 5e-5);
    EXPECT_EQ(b4.h, 1.0);
    const ResponseSquared a = vented_response_squared(b4.alpha, b4.h, b4.total_q, c.ql);
    EXPECT_NEAR(a.a1, 0.0, 1e-12);
    EXPECT_NEAR(a.a2, 0.0, 1e-12);
    EXPECT_NEAR(a.a3, 0.0, 1e-12);
    // A driver of that QTS gets it, and its box is -3.01 dB at FS.
    const Driver d = driver_with_qts(b4.total_q);
    const Alignment al = flat_vented_alignment(d, c.ql);
    ASSERT_TRUE(al.exists);
    EXPECT_EQ(al.kind, AlignmentKind::b4);
    EXPECT_STREQ(al.name, "B4");
    EXPECT_NEAR(al.box.vb, d.vas / c.alpha, 1e-3 * d.vas);
    EXPECT_DOUBLE_EQ(al.box.fb, d.fs);
    EXPECT_NEAR(exact_f3(d, al.box, c.ql), d.fs * butterworth_f3_ratio(4), 1e-9 * d.fs);
    // Within 1 % of the B4 value it is still B4; beyond it not.
    EXPECT_EQ(flat_vented_alignment(driver_with_qts(b4.total_q * 1.0099), c.ql).kind, AlignmentKind::b4);
    EXPECT_EQ(flat_vented_alignment(driver_with_qts(b4.total_q * 0.9901), c.ql).kind, AlignmentKind::b4);
    EXPECT_EQ(flat_vented_alignment(driver_with_qts(b4.total_q * 1.0101), c.ql).kind, AlignmentKind::c4);
    EXPECT_EQ(flat_vented_alignment(driver_with_qts(b4.total_q * 0.9899), c.ql).kind, AlignmentKind::qb3);
  }
}

// Thiele 1971, table 1 (lossless): Qt, F3/FS, Fb/FS, Vb/VAS. The C4 rows 7
// (Qt 0.446) and 9.5 (Qt 0.625) of the table as it is usually reprinted do
// not lie on the equiripple family and are left out.
TEST(Alignments, ThieleLosslessRows) {
  const struct {
    AlignmentKind kind;
    double total_q, f3_fs, h, vb_vas;
  } rows[] = {
      {AlignmentKind::qb3, 0.180, 2.68, 2.000, 0.0954},
      {AlignmentKind::qb3, 0.209, 2.28, 1.730, 0.1337},
      {AlignmentKind::qb3, 0.259, 1.77, 1.420, 0.2242},
      {AlignmentKind::qb3, 0.303, 1.45, 1.230, 0.3390},
      {AlignmentKind::b4, 0.383, 1.000, 1.000, 0.7072},
      {AlignmentKind::c4, 0.415, 0.867, 0.927, 0.9479},
      {AlignmentKind::c4, 0.518, 0.641, 0.757, 1.790},
      {AlignmentKind::c4, 0.557, 0.600, 0.716, 2.062},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.total_q);
    const Driver d = driver_with_qts(r.total_q);
    const Alignment al = flat_vented_alignment(d, kInf);
    ASSERT_TRUE(al.exists);
    EXPECT_EQ(al.kind, r.kind);
    EXPECT_NEAR(al.box.fb / d.fs, r.h, 0.01 * r.h);
    EXPECT_NEAR(al.box.vb / d.vas, r.vb_vas, 0.01 * r.vb_vas);
    EXPECT_NEAR(exact_f3(d, al.box, kInf) / d.fs, r.f3_fs, 0.01 * r.f3_fs);
  }
}

// The box built for the driver gives the family's polynomial: QB3
// A1 = A2 = 0 < A3; C4 the Chebyshev coefficients of its ripple,
// A1 = -16 e/r, A2 = 80 e/r^2, A3 = -2 r with e = eps^2/(1+eps^2),
// r = (64 e)^(1/4), and a response peak of exactly the ripple.
TEST(Alignments, FamiliesFollowTheirPolynomials) {
  for (double ql : {kInf, 15.0, 7.0, 4.0}) {
    for (double qts : {0.2, 0.3, 0.36, 0.43, 0.5, 0.6, 0.7}) {
      SCOPED_TRACE(::testing::Message() << "QL " << ql << " QTS " << qts);
      const Driver d = driver_with_qts(qts);
      const Alignment al = flat_vented_alignment(d, ql);
      if (al.kind == AlignmentKind::b4) continue;
      ASSERT_TRUE(al.exists);
      const ResponseSquared a = vented_response_squared(d.vas / al.box.vb, al.box.fb / d.fs, qts, ql);
      if (qts < b4_point(ql).total_q) {
        EXPECT_EQ(al.kind, AlignmentKind::qb3);
        EXPECT_NEAR(a.a1, 0.0, 1e-9);
        EXPECT_NEAR(a.a2, 0.0, 1e-9 * a.a3);
        EXPECT_GT(a.a3, 0.0);
        EXPECT_EQ(al.ripple_db, 0.0);
        EXPECT_FALSE(response_peak(d, al.box, ql).present);
      } else {
        EXPECT_EQ(al.kind, AlignmentKind::c4);
        const double eps2 = std::pow(10.0, al.ripple_db / 10.0) - 1.0;
        const double e = eps2 / (1.0 + eps2);
        const double r = std::sqrt(std::sqrt(64.0 * e));
        EXPECT_NEAR(a.a1, -16.0 * e / r, 1e-9);
        EXPECT_NEAR(a.a2, 80.0 * e / (r * r), 1e-9);
        EXPECT_NEAR(a.a3, -2.0 * r, 1e-9);
        const Peak peak = response_peak(d, al.box, ql);
        ASSERT_TRUE(peak.present);
        EXPECT_NEAR(peak.db, al.ripple_db, 1e-6);
      }
    }
  }
}

TEST(Alignments, WhenTheDriverCannotTakeThem) {
  // A C4 for a QTS this high would need a box of no positive volume.
  EXPECT_FALSE(flat_vented_alignment(driver_with_qts(2.5), 7.0).exists);
  EXPECT_TRUE(std::isnan(flat_vented_alignment(driver_with_qts(2.5), 7.0).box.vb));
  // SBB4 needs 1/QTS > 1/QL.
  EXPECT_FALSE(sbb4_alignment(driver_with_qts(0.5), 0.4).exists);
  // Not physical.
  EXPECT_FALSE(flat_vented_alignment(Driver{30.0, -0.4, 40.0, 0.5}, 7.0).exists);
  EXPECT_FALSE(flat_vented_alignment(driver_with_qts(0.4), -1.0).exists);
  EXPECT_FALSE(sealed_alignment(driver_with_qts(0.4), AlignmentKind::c4).exists);
}

TEST(Alignments, SealedBoxesBySystemQ) {
  const struct {
    AlignmentKind kind;
    const char* name;
    double qtc;
  } kinds[] = {{AlignmentKind::sealed_05, "QTC 0.5", 0.5},
               {AlignmentKind::bessel, "Bessel", 0.57735026919},
               {AlignmentKind::butterworth, "Butterworth", 0.70710678119},
               {AlignmentKind::sealed_10, "QTC 1.0", 1.0}};
  for (double qts : {0.3, 0.55, 0.8}) {
    const Driver d = driver_with_qts(qts);
    for (const auto& k : kinds) {
      SCOPED_TRACE(::testing::Message() << k.name << " QTS " << qts);
      const Alignment al = sealed_alignment(d, k.kind);
      EXPECT_STREQ(al.name, k.name);
      ASSERT_EQ(al.exists, qts < k.qtc);
      if (!al.exists) continue;
      EXPECT_EQ(al.box.kind, BoxKind::sealed);
      EXPECT_NEAR(al.box.vb, d.vas / ((k.qtc / qts) * (k.qtc / qts) - 1.0), 1e-9 * al.box.vb);
      EXPECT_NEAR(sealed_qtc(d, al.box.vb), k.qtc, 1e-10);
    }
  }
  // The Butterworth box is -3.01 dB at fc.
  const Driver d = driver_with_qts(0.35);
  const Alignment bw = sealed_alignment(d, AlignmentKind::butterworth);
  EXPECT_NEAR(exact_f3(d, bw.box, kInf), sealed_fc(d, bw.box.vb) * butterworth_f3_ratio(2), 1e-9);
}

TEST(Alignments, Sbb4AndTheWholeSet) {
  for (double ql : {kInf, 7.0}) {
    const Driver d = driver_with_qts(0.38);
    const Alignment s = sbb4_alignment(d, ql);
    ASSERT_TRUE(s.exists);
    const double k = 1.0 / 0.38 - (std::isinf(ql) ? 0.0 : 1.0 / ql);
    EXPECT_NEAR(s.alpha, k * k / 4.0, 1e-12);
    EXPECT_NEAR(s.box.vb, d.vas / (k * k / 4.0), 1e-9);
    EXPECT_EQ(s.box.fb, d.fs);
  }
  // An 8" woofer, FS 38 Hz, QTS 0.38, VAS 45 L at QL 7: all four sealed
  // boxes, QB3 (its QTS is below B4's 0.405) and SBB4.
  const Driver woofer = reference::model_driver<Driver>(reference::w8);
  const std::vector<Alignment> all = alignments(woofer, 7.0);
  ASSERT_EQ(all.size(), 6u);
  for (const Alignment& a : all) EXPECT_TRUE(a.exists) << a.name;
  EXPECT_EQ(all[4].kind, AlignmentKind::qb3);
  EXPECT_EQ(all[5].kind, AlignmentKind::sbb4);
  EXPECT_GT(all[4].box.fb, woofer.fs);
}

}  // namespace
