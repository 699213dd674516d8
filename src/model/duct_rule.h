// The duct rule: how long N round ducts of one diameter, or a slot, must be
// to tune a box of net volume Vb to Fb, and what a given length tunes to.
// Units: cm, litres, Hz. Each duct carries its own end correction.
#pragma once

#include <limits>
#include "model/finite.h"

// The dialogue's constants: L = K N d^2 / (Fb^2 Vb) - k d. K is the
// Helmholtz resonator's c^2 / (16 pi * 1000) in these units, k the end
// correction (both ends) in diameters of the duct.
inline constexpr double kDuctRuleFactor = 23600.0;
inline constexpr double kDuctEndCorrection = 0.74;

// The speed of sound K implies, sqrt(K * 16000 * pi) cm/s (344.4 m/s).
double duct_sound_speed_cm_per_s();

// Length of each of n round ducts of diameter d_cm that tunes vb_litres to
// fb_hz: K n d^2 / (fb^2 vb) - k d, in the dialogue's order of operations,
// so that for n = 1 it is the dialogue's formula bit for bit in double. May
// be negative (the end correction alone is longer than the air column the
// tuning needs). NaN unless d_cm, fb_hz and vb_litres are positive and
// finite and n > 0.
double duct_length_cm(double d_cm, long long n, double fb_hz, double vb_litres);

// The tuning n ducts of d_cm and length_cm give vb_litres, the rule solved
// for Fb: sqrt(K n d^2 / (vb (L + k d))). NaN when the air column L + k d is
// not positive or an input is not usable.
double duct_tuning_hz(double d_cm, long long n, double length_cm, double vb_litres);

// The Helmholtz resonator: Fb = c/(2 pi) sqrt(S / (V Leff)) with c from K,
// S the total opening (cm^2), Leff the air column of one duct (its length
// plus its end correction, cm) and V = 1000 vb cm^3. NaN on unusable input.
double helmholtz_tuning_hz(double area_cm2, double effective_length_cm, double vb_litres);

// What a logged duct does. The dialogue sizes n >= 2 ducts as one duct of
// the same area (diameter d sqrt(n)), which puts too small an end
// correction on them: they come out short and tune above the logged Fb.
struct LoggedDuct {
  double tuning_hz = kNaN;          // what the logged length really tunes to
  double length_for_fb_cm = kNaN;   // the length of each duct that gives the logged Fb
  double length_change_cm = kNaN;   // length_for_fb_cm - the logged length
};
// NaN fields where the inputs are not usable (as for the two rules above;
// the tuning also needs a positive air column).
LoggedDuct logged_duct(double d_cm, long long n, double logged_length_cm, double fb_hz,
                       double vb_litres);

// The length each of n logged ducts is built to: the logged one for a
// single duct; two or more, which the dialogue sizes as one duct of their
// area and so logs too short, get the length the rule gives each of them
// for the logged Fb (the logged length when the rule gives none).
double built_duct_length_cm(double d_cm, long long n, double logged_length_cm, double fb_hz,
                            double vb_litres);

// The air speed (m/s) of a port flow (m^3/s, as port_air_speed_ms takes it)
// through an opening of area_cm2, whatever its shape; NaN unless the flow
// is finite and not negative and the area positive and finite.
double opening_air_speed_ms(double port_flow_m3s, double area_cm2);
