// The gentlest subsonic filter: the cut-off found keeps the cone within
// Xmax and the one 0.5 Hz lower does not; beyond its reach it gives the
// power at which the cone stays inside.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "model/box_model.h"
#include "model/driver_circuit.h"
#include "model/input_filter.h"
#include "model/subsonic_filter.h"
#include "reference_woofer.h"

namespace {

// 10 Hz to 1 kHz, 100 points per decade.
std::vector<double> band() {
  std::vector<double> f;
  for (int i = 0; i <= 200; ++i) f.push_back(10.0 * std::pow(10.0, i / 100.0));
  return f;
}

// The 8" woofer: FS 38 Hz, QTS 0.38, QES 0.42, VAS 45 L, Sd 220 cm^2,
// Xmax 6 mm.
constexpr Driver kWoofer = reference::model_driver<Driver>(reference::w8);
constexpr double kSd = 220.0;
constexpr double kXmax = 6.0;

double peak_with(const Box& b, double power, int order, double cutoff) {
  InputFilter f;
  if (!std::isnan(cutoff)) f.highpass = ButterworthHighPass{order, cutoff};
  return peak_excursion_mm(kWoofer, b, 7.0, kSd, power, f, band());
}

TEST(SubsonicFilter, LowestCutoffKeepsTheConeInside) {
  const struct {
    Box box;
    double power;
    int order;
  } cases[] = {
      {{BoxKind::vented, 34.0, 30.0}, 10.0, 2},
      {{BoxKind::vented, 34.0, 30.0}, 10.0, 4},
      {{BoxKind::vented, 60.0, 25.0}, 20.0, 2},
      {{BoxKind::sealed, 20.0, 0.0}, 30.0, 2},
      {{BoxKind::sealed, 20.0, 0.0}, 30.0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.box.vb << " L, " << c.power << " W, order " << c.order);
    const SubsonicFilter s =
        gentlest_subsonic(kWoofer, c.box, 7.0, kSd, c.power, kXmax, c.order, InputFilter{}, band());
    ASSERT_EQ(s.verdict, SubsonicVerdict::found);
    EXPECT_EQ(std::fmod(s.cutoff_hz, 0.5), 0.0);
    EXPECT_LE(peak_with(c.box, c.power, c.order, s.cutoff_hz), kXmax);
    EXPECT_EQ(peak_with(c.box, c.power, c.order, s.cutoff_hz), s.peak_excursion_mm);
    EXPECT_GT(peak_with(c.box, c.power, c.order, s.cutoff_hz - 0.5), kXmax);
    // Its cost at Fb or F3: -10 log10(x^2N/(1+x^2N)), x = f/fc.
    const double ref = c.box.kind == BoxKind::vented ? c.box.fb : exact_f3(kWoofer, c.box, 7.0);
    const double x2n = std::pow(ref / s.cutoff_hz, 2 * c.order);
    EXPECT_NEAR(s.cost_db, -10.0 * std::log10(x2n / (1.0 + x2n)), 1e-9);
    EXPECT_GT(s.cost_db, 0.0);
  }
}

TEST(SubsonicFilter, NotNeededAndOutOfReach) {
  const Box box{BoxKind::vented, 34.0, 30.0};
  const SubsonicFilter quiet =
      gentlest_subsonic(kWoofer, box, 7.0, kSd, 0.5, kXmax, 2, InputFilter{}, band());
  EXPECT_EQ(quiet.verdict, SubsonicVerdict::not_needed);
  EXPECT_TRUE(std::isnan(quiet.cutoff_hz));
  EXPECT_LE(quiet.peak_excursion_mm, kXmax);

  // At 300 W the cone passes Xmax above Fb, where no subsonic filter
  // reaches: the power at which the highest cut-off keeps it inside.
  const SubsonicFilter loud =
      gentlest_subsonic(kWoofer, box, 7.0, kSd, 300.0, kXmax, 2, InputFilter{}, band());
  ASSERT_EQ(loud.verdict, SubsonicVerdict::out_of_reach);
  EXPECT_TRUE(std::isnan(loud.cutoff_hz));
  ASSERT_LT(loud.safe_power_w, 300.0);
  EXPECT_NEAR(peak_with(box, loud.safe_power_w, 2, 30.0), kXmax, 1e-9);
  EXPECT_EQ(gentlest_subsonic(kWoofer, box, 7.0, kSd, loud.safe_power_w * 0.999, kXmax, 2,
                              InputFilter{}, band())
                .verdict,
            SubsonicVerdict::found);

  // Without an Xmax or a cone area nothing is known.
  EXPECT_EQ(gentlest_subsonic(kWoofer, box, 7.0, kSd, 30.0, std::nan(""), 2, InputFilter{}, band())
                .verdict,
            SubsonicVerdict::not_known);
  EXPECT_EQ(gentlest_subsonic(kWoofer, box, 7.0, std::nan(""), 30.0, kXmax, 2, InputFilter{},
                              band())
                .verdict,
            SubsonicVerdict::not_known);
}

// The search on its own, with an excursion that falls as 1/cutoff: the
// step boundary is exact.
TEST(SubsonicFilter, SearchOverSteps) {
  const auto peak = [](double cutoff) { return std::isnan(cutoff) ? 100.0 : 60.0 / cutoff; };
  // 60/c <= 6 from c = 10 Hz on.
  const SubsonicFilter s = gentlest_subsonic(peak, 6.0, 10.0, 2, 40.0, 40.0);
  EXPECT_EQ(s.verdict, SubsonicVerdict::found);
  EXPECT_EQ(s.cutoff_hz, 10.0);
  // Reach 8 Hz: 60/8 = 7.5 mm, so 10 W (6/7.5)^2 = 6.4 W.
  const SubsonicFilter r = gentlest_subsonic(peak, 6.0, 10.0, 2, 8.2, 40.0);
  EXPECT_EQ(r.verdict, SubsonicVerdict::out_of_reach);
  EXPECT_NEAR(r.safe_power_w, 6.4, 1e-12);
}

}  // namespace
