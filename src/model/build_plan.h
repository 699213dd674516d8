// What to cut: the box's gross volume (net volume plus what the ducts and
// the driver take), its inner and outer dimensions, the panels, and whether
// the baffle and the duct fit.
#pragma once

#include "model/finite.h"

// A baffle narrower inside than this many cone diameters leaves no room for
// the driver's frame.
inline constexpr double kBaffleMargin = 1.2;

enum class DuctFit { none, straight, along_width, along_height, needs_bend };

struct Panel {
  double width_cm = kNaN;
  double height_cm = kNaN;
  int count = 2;
};

struct BuildInput {
  double vb_litres;            // net volume
  bool vented;
  long long qt;                // number of ducts
  double dport_cm;             // diameter of each duct
  double lport_cm;             // duct length
  double displacement_litres;  // what the driver (and bracing) takes inside; 0 when none
  double wall_mm;              // wall thickness
  double sd_cm2;               // cone area; NaN: not given
};

// Every figure is NaN and every flag false until build_plan fills them.
struct BuildPlan {
  double duct_volume_litres = kNaN;  // qt pi (d/2)^2 L / 1000 for L > 0; 0 for sealed or L <= 0
  double gross_litres = kNaN;        // net + ducts + displacement
  // 0.618 : 1 : 1.618 of the gross volume (depth smallest, height largest).
  double inner_depth_cm = kNaN, inner_width_cm = kNaN, inner_height_cm = kNaN;
  double outer_depth_cm = kNaN, outer_width_cm = kNaN, outer_height_cm = kNaN;  // inner + 2 walls
  Panel front_back;  // the baffle (where the woofer goes) and the back: outer width x outer height
  Panel sides;       // between front and back, full height: inner depth x outer height
  Panel top_bottom;  // between the sides and between front and back: inner depth x inner width
  double cone_diameter_cm = kNaN;  // 2 sqrt(Sd/pi); NaN without sd
  bool baffle_narrow = false;      // inner width < kBaffleMargin * cone diameter
  // Vented: the duct runs from the baffle toward the back wall and needs
  // L + d of inner depth (straight); otherwise the first of the inner width
  // and height that holds L + d; otherwise needs_bend. none for a sealed
  // box or a duct or box that cannot be measured.
  DuctFit duct_fit = DuctFit::none;
  double duct_needs_cm = kNaN;  // L + d; NaN for a sealed box
  bool duct_negative = false;               // L < 0
  bool duct_shorter_than_wall = false;      // L < wall_mm / 10
  bool duct_shorter_than_diameter = false;  // L < d
};

// NaN figures (and false flags, DuctFit::none) where the inputs are not
// usable: the net volume must be positive and the displacement finite and
// not negative for the volumes and dimensions; the wall finite and not
// negative for the outer dimensions and panels; a vented box needs qt > 0,
// a positive diameter and a finite length. Never traps.
BuildPlan build_plan(const BuildInput& in);

// Where a duct that needs `needs_cm` of room (its length plus one diameter)
// goes in the plan's box: straight from the baffle toward the back wall,
// else along the inner width, else along the inner height, else bent;
// none when the box or the need cannot be measured.
DuctFit duct_fit_in(const BuildPlan& p, double needs_cm);
