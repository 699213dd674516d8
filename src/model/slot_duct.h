// A slot duct: a rectangular duct along the full inner width of the box,
// lying on its floor (or against a side), made of one board parallel to
// that wall. Units: cm, litres, Hz.
#pragma once

#include <limits>
#include "model/finite.h"

// A slot wider than this many times its height is a slit (its friction
// losses grow); a chosen height is never thinner.
inline constexpr double kSlotMaxAspect = 10.0;

// The end correction of a slot of area_cm2 whose long side lies on a wall:
// the wall mirrors it into an opening of twice its area, and the opening's
// equivalent diameter 2 sqrt(2 S / pi) carries the duct rule's k.
// NaN unless the area is positive and finite.
double slot_end_correction_cm(double area_cm2);

// The length of a slot width_cm x height_cm tuning vb_litres to fb_hz:
// (4K/pi) S / (Fb^2 Vb) - slot_end_correction_cm(S), S = width x height.
// May be negative; NaN on unusable input.
double slot_length_cm(double width_cm, double height_cm, double fb_hz, double vb_litres);

// What a slot of that size and length tunes to; NaN when its air column is
// not positive or an input is not usable.
double slot_tuning_hz(double width_cm, double height_cm, double length_cm, double vb_litres);

struct SlotInput {
  double round_area_cm2;   // the round ducts' total area the slot replaces
  double height_cm;        // NaN: chosen
  double inner_width_cm;   // the slot's width
  double inner_depth_cm;   // front to back
  double inner_height_cm;
  double fb_hz;
  double vb_litres;        // the net volume it tunes
  double wall_mm;          // its board's thickness
};

struct SlotDuct {
  double width_cm = kNaN;    // the inner width
  double height_cm = kNaN;   // given, or the round area over the width, not below width / kSlotMaxAspect
  double area_cm2 = kNaN;    // width x height
  double end_correction_cm = kNaN;
  double length_cm = kNaN;
  // What it takes from the box: its air and its board, width x (height +
  // wall) x length; 0 when the length is not positive.
  double volume_litres = kNaN;
  bool height_given = false;
  bool area_grown = false;   // a chosen height raised to the aspect limit: more area than the round ducts
  bool aspect_high = false;  // a given height thinner than width / kSlotMaxAspect
  bool too_tall = false;     // the height leaves less than itself free under the top
  // Along the floor from the baffle, with one height of free air before the
  // back wall: length + height <= inner depth.
  bool fits_straight = false;
  // Folded once up the back wall, one height free below the top:
  // length <= (inner depth - height) + (inner height - 2 height).
  bool fits_folded = false;
};
// NaN figures and false flags unless the width, depth, inner height, Fb and
// Vb are positive and finite, the round area positive and finite (or a
// height given that is), a given height positive and finite, and the wall
// finite and not negative (the volume and the fit need it; without it they
// are NaN and false).
SlotDuct slot_duct(const SlotInput& in);
