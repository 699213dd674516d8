// What a builder checks before cutting wood: the duct's pipe resonance and
// whether it fits, and the box's dimensions.
#pragma once

// First pipe resonance frequency under which a duct is flagged.
inline constexpr double kPipeResonanceLimitHz = 500.0;

struct DuctCheck {
  double equivalent_diameter_cm = 0;  // dport * sqrt(qt): one round opening of the ducts' area
  double end_correction_cm = 0;       // of each duct: kDuctEndCorrection * dport
  double effective_length_cm = 0;     // each duct's air column, length + end correction; NaN when not positive
  double pipe_resonance_hz = 0;       // open pipe: c / (2 * effective length)
  bool resonance_low = false;         // below kPipeResonanceLimitHz
  double cube_side_cm = 0;            // inner side of a cube of the net volume
  bool too_long = false;              // length > cube side
  bool negative_length = false;       // the length is below zero
};
// Each of qt ducts of dport_cm and lport_cm is its own pipe, with its own
// end correction (the duct rule's). Every number is NaN and every flag
// false unless dport_cm and vb_litres are positive and finite, qt is
// positive and lport_cm is finite. A negative length (the dialogue gives
// one when the end correction alone is longer than the air column the box
// needs) is flagged; the effective length and the pipe resonance are NaN
// when the effective length is not positive.
DuctCheck check_duct(double dport_cm, int qt, double lport_cm, double vb_litres);

// Inner dimensions in the ratio 0.618 : 1 : 1.618 whose product is the net
// volume, and the outer ones for walls of wall_mm on every side. All NaN
// unless vb_litres is positive and finite; the outer ones also NaN unless
// wall_mm is finite and not negative.
struct BoxDimensions {
  double inner_cm[3] = {0, 0, 0};  // smallest first
  double outer_cm[3] = {0, 0, 0};
};
BoxDimensions box_dimensions(double vb_litres, double wall_mm);
