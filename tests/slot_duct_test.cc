// The slot duct against its source: a slot lying on a wall and its mirror
// image are one opening of twice the area in twice the volume, so its
// length is the round-duct rule for that opening's equivalent diameter in
// 2 Vb, and its air column the Helmholtz one of its own area.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "model/duct_rule.h"
#include "model/slot_duct.h"

namespace {


TEST(SlotDuct, IsTheMirroredRoundDuct) {
  const struct {
    double w, h, fb, vb;
  } cases[] = {{36.8, 3.7, 34.3, 50.0}, {30.0, 5.0, 30.0, 100.0}, {20.0, 2.5, 45.0, 20.0},
               {50.0, 8.0, 22.0, 400.0}};
  for (const auto& c : cases) {
    const double s = c.w * c.h;
    const double mirrored = 2.0 * std::sqrt(2.0 * s / std::numbers::pi);
    EXPECT_NEAR(slot_end_correction_cm(s), 0.74 * mirrored, 1e-12);
    const double l = slot_length_cm(c.w, c.h, c.fb, c.vb);
    EXPECT_NEAR(l, duct_length_cm(mirrored, 1, c.fb, 2.0 * c.vb), 1e-12 * std::fabs(l) + 1e-12)
        << c.w << " x " << c.h;
    // Its air column tunes its own area in Vb.
    EXPECT_NEAR(helmholtz_tuning_hz(s, l + 0.74 * mirrored, c.vb), c.fb, 1e-12 * c.fb);
    EXPECT_NEAR(slot_tuning_hz(c.w, c.h, l, c.vb), c.fb, 1e-12 * c.fb);
    // The same air column as a round duct of its area; its end correction
    // is sqrt 2 times that duct's, so it is shorter.
    const double round_d = 2.0 * std::sqrt(s / std::numbers::pi);
    const double round = duct_length_cm(round_d, 1, c.fb, c.vb);
    EXPECT_NEAR(l, round - 0.74 * round_d * (std::sqrt(2.0) - 1.0), 1e-9);
  }
  EXPECT_TRUE(std::isnan(slot_length_cm(0.0, 3.0, 30.0, 50.0)));
  EXPECT_TRUE(std::isnan(slot_length_cm(30.0, kNaN, 30.0, 50.0)));
  EXPECT_TRUE(std::isnan(slot_tuning_hz(30.0, 3.0, -100.0, 50.0)));
  EXPECT_TRUE(std::isnan(slot_end_correction_cm(-1.0)));
}

SlotInput input(double height, double round_area) {
  // A box of 36.8 (wide) x 22.8 (deep) x 59.6 cm inside, 50 L at 34.3 Hz.
  return SlotInput{round_area, height, 36.8, 22.8, 59.6, 34.3, 50.0, 18.0};
}

TEST(SlotDuct, SizeFlagsAndFit) {
  const double pi = std::numbers::pi;
  // Chosen height: a 10 cm round duct's 78.54 cm^2 over 36.8 cm is 2.13 cm,
  // thinner than 36.8/10: raised to 3.68 cm, more area.
  const SlotDuct thin = slot_duct(input(kNaN, pi * 25.0));
  EXPECT_NEAR(thin.height_cm, 3.68, 1e-12);
  EXPECT_TRUE(thin.area_grown);
  EXPECT_FALSE(thin.height_given);
  // Two 10 cm ducts: 157.08 / 36.8 = 4.27 cm keeps the area.
  const SlotDuct same = slot_duct(input(kNaN, 2 * pi * 25.0));
  EXPECT_NEAR(same.height_cm, 2 * pi * 25.0 / 36.8, 1e-12);
  EXPECT_NEAR(same.area_cm2, 2 * pi * 25.0, 1e-9);
  EXPECT_FALSE(same.area_grown);
  EXPECT_NEAR(same.width_cm, 36.8, 0);
  EXPECT_NEAR(same.length_cm, slot_length_cm(36.8, same.height_cm, 34.3, 50.0), 0);
  // Its air and board: 36.8 x (h + 1.8) x L.
  EXPECT_NEAR(same.volume_litres, 36.8 * (same.height_cm + 1.8) * same.length_cm / 1000.0, 1e-12);
  // Given heights: the area is what they make; a slit is flagged.
  const SlotDuct given = slot_duct(input(2.0, kNaN));
  EXPECT_TRUE(given.height_given && given.aspect_high && !given.area_grown);
  EXPECT_NEAR(given.area_cm2, 73.6, 1e-12);
  EXPECT_FALSE(slot_duct(input(3.68, kNaN)).aspect_high);
  EXPECT_TRUE(slot_duct(input(30.0, kNaN)).too_tall);
  EXPECT_FALSE(slot_duct(input(29.8, kNaN)).too_tall);

  // The fit along the floor (L + h <= depth 22.8) and folded up the back
  // ((22.8 - h) + (59.6 - 2h)), by the box: a taller slot is longer.
  for (double h = 1.0; h < 20.0; h += 0.25) {
    const SlotDuct s = slot_duct(input(h, kNaN));
    ASSERT_TRUE(std::isfinite(s.length_cm)) << h;
    EXPECT_EQ(s.fits_straight, s.length_cm + h <= 22.8) << h;
    EXPECT_EQ(s.fits_folded, s.length_cm <= 22.8 - h + 59.6 - 2 * h) << h;
  }
  EXPECT_TRUE(slot_duct(input(1.0, kNaN)).fits_straight);
  EXPECT_FALSE(slot_duct(input(3.0, kNaN)).fits_straight);
  EXPECT_TRUE(slot_duct(input(3.0, kNaN)).fits_folded);
  EXPECT_FALSE(slot_duct(input(6.0, kNaN)).fits_folded);

  // Unusable: no width, no area and no height, a height not positive.
  for (const SlotInput& bad :
       {SlotInput{50.0, kNaN, 0.0, 22.8, 59.6, 34.3, 50.0, 18.0}, input(kNaN, kNaN),
        input(-2.0, kNaN), input(kNaN, 0.0), SlotInput{50.0, kNaN, 36.8, 22.8, 59.6, 0.0, 50.0, 18.0}}) {
    const SlotDuct s = slot_duct(bad);
    EXPECT_TRUE(std::isnan(s.length_cm) && std::isnan(s.height_cm) && std::isnan(s.volume_litres));
    EXPECT_FALSE(s.fits_straight || s.fits_folded || s.area_grown);
  }
  // Without a usable wall the slot is sized but takes no measured volume.
  SlotInput no_wall = input(3.0, kNaN);
  no_wall.wall_mm = kNaN;
  const SlotDuct s = slot_duct(no_wall);
  EXPECT_TRUE(std::isfinite(s.length_cm) && std::isnan(s.volume_litres) && !s.fits_straight);
}

}  // namespace
