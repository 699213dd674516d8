// The step response against closed forms: a sealed box is the second-order
// high-pass whose step is e^(-st)(cos(wd t) - (s/wd) sin(wd t)); a box
// with filters against partial fractions on its known poles.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <vector>

#include "model/alignments.h"
#include "model/box_model.h"
#include "model/input_filter.h"
#include "model/step_response.h"
#include "model/transfer_function.h"

namespace {

using Complex = std::complex<double>;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = std::numbers::pi;

// The step of s^2/(s^2 + s w/Q + w^2) at t seconds; wd complex covers the
// overdamped boxes too.
double second_order_step(double f, double q, double t) {
  const double w = 2.0 * kPi * f;
  const double sigma = w / (2.0 * q);
  const Complex wd = std::sqrt(Complex(w * w - sigma * sigma, 0.0));
  const Complex y = std::exp(-sigma * t) * (std::cos(wd * t) - sigma / wd * std::sin(wd * t));
  return y.real();
}

TEST(StepResponse, SealedBoxIsTheSecondOrderStep) {
  for (double qts : {0.3, 0.38, 0.55}) {
    for (double vb : {10.0, 25.0, 80.0}) {
      const Driver d{30.0, qts, 40.0, qts * 1.2};
      const Box b{BoxKind::sealed, vb, 0.0};
      const double fc = sealed_fc(d, vb), qtc = sealed_qtc(d, vb);
      SCOPED_TRACE(::testing::Message() << "Qtc " << qtc);
      const StepResponse s = design_step_response(d, b, kInf, InputFilter{});
      ASSERT_EQ(s.t_ms.size(), 1001u);
      EXPECT_EQ(s.t_ms.front(), 0.0);
      EXPECT_NEAR(s.t_ms.back(), 100.0, 1e-12);
      for (std::size_t k = 0; k < s.t_ms.size(); ++k)
        ASSERT_NEAR(s.value[k], second_order_step(fc, qtc, s.t_ms[k] / 1000.0), 1e-10)
            << s.t_ms[k];
    }
  }
}

// Partial fractions: y(t) = H(0) + sum over the simple poles pk of
// N(pk)/(pk D'(pk)) e^(pk t), with the poles of each section found in
// closed form (quadratics; the B4 box's Butterworth poles).
// H(s) of the sections, and dD/ds at a pole of section `owner`.
Complex residue(const std::vector<RationalSection>& sections, std::size_t owner, Complex pk) {
  Complex rest = 1.0, own_num = 0.0, own_slope = 0.0;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const RationalSection& s = sections[i];
    const double w0 = 2.0 * kPi * s.f0_hz;
    const Complex p = pk / w0;
    Complex n = 0.0, d = 0.0, dd = 0.0;
    for (int k = s.order; k >= 0; --k) {
      n = n * p + s.num[k];
      dd = dd * p + d;
      d = d * p + s.den[k];
    }
    if (i == owner) {
      own_num = n;
      own_slope = dd / w0;
    } else {
      rest *= n / d;
    }
  }
  return rest * own_num / (pk * own_slope);
}

std::vector<Complex> quadratic_roots(double w0, double b, double c) {
  const Complex disc = std::sqrt(Complex(b * b - 4.0 * c, 0.0));
  return {w0 * (-b + disc) / 2.0, w0 * (-b - disc) / 2.0};
}

TEST(StepResponse, BoxWithFiltersMatchesPartialFractions) {
  // Sealed box, a second-order high-pass and a Linkwitz transform.
  const Driver d{30.0, 0.38, 40.0, 0.42};
  const Box sealed{BoxKind::sealed, 20.0, 0.0};
  InputFilter filter;
  filter.highpass = ButterworthHighPass{2, 14.0};
  filter.linkwitz = LinkwitzTransform{true, sealed_fc(d, 20.0), sealed_qtc(d, 20.0), 24.0, 0.6};
  // And a lossless B4 box, whose poles are Butterworth's at FS, with a
  // first-order high-pass.
  const B4Point b4 = b4_point(kInf);
  const Driver d4{30.0, b4.total_q, 40.0, 0.5};
  const Box b4_box{BoxKind::vented, 40.0 / b4.alpha, 30.0};
  InputFilter first;
  first.highpass = ButterworthHighPass{1, 9.0};

  const struct {
    Driver d;
    Box b;
    InputFilter filter;
  } designs[] = {{d, sealed, filter}, {d4, b4_box, first}};
  for (const auto& design : designs) {
    const std::vector<RationalSection> sections =
        design_sections(design.d, design.b, kInf, design.filter);
    std::vector<std::pair<std::size_t, Complex>> poles;
    for (std::size_t i = 0; i < sections.size(); ++i) {
      const RationalSection& s = sections[i];
      const double w0 = 2.0 * kPi * s.f0_hz;
      if (s.order == 1) {
        poles.push_back({i, Complex(-w0, 0.0)});
      } else if (s.order == 2) {
        for (Complex p : quadratic_roots(w0, s.den[1], s.den[0])) poles.push_back({i, p});
      } else {
        for (int k = 1; k <= 4; ++k)
          poles.push_back({i, w0 * std::polar(1.0, kPi * (2 * k + 3) / 8.0)});
      }
    }
    const StepResponse step = step_response(sections, 100.0, 0.1);
    ASSERT_EQ(step.value.size(), 1001u);
    for (std::size_t k = 0; k < step.t_ms.size(); k += 7) {
      const double t = step.t_ms[k] / 1000.0;
      Complex y = 0.0;  // H(0) = 0: every design is a high-pass
      for (const auto& [owner, p] : poles) y += residue(sections, owner, p) * std::exp(p * t);
      ASSERT_NEAR(step.value[k], y.real(), 1e-9) << step.t_ms[k];
    }
    EXPECT_EQ(step.value.front(), 1.0);  // the passband gain, just after the step
  }
}

TEST(StepResponse, SamplingAndRefusals) {
  const Driver d{30.0, 0.38, 40.0, 0.42};
  const Box b{BoxKind::vented, 34.0, 32.0};
  const StepResponse coarse = design_step_response(d, b, 7.0, InputFilter{}, 100.0, 0.5);
  const StepResponse fine = design_step_response(d, b, 7.0, InputFilter{}, 100.0, 0.1);
  ASSERT_EQ(coarse.value.size(), 201u);
  for (std::size_t k = 0; k < coarse.value.size(); ++k)
    EXPECT_NEAR(coarse.value[k], fine.value[5 * k], 1e-10);
  EXPECT_TRUE(design_step_response(d, Box{BoxKind::vented, -1.0, 32.0}, 7.0, InputFilter{})
                  .value.empty());
  EXPECT_TRUE(design_step_response(d, b, 7.0, InputFilter{}, 100.0, 0.0).value.empty());
  InputFilter bad;
  bad.highpass = ButterworthHighPass{7, 20.0};
  EXPECT_TRUE(design_step_response(d, b, 7.0, bad).value.empty());
}

}  // namespace
