// What a builder checks of a duct before cutting wood: its opening, its air
// column and its pipe resonance.
#pragma once

struct DuctCheck {
  double equivalent_diameter_cm = 0;  // dport * sqrt(qt): one round opening of the ducts' area
  double end_correction_cm = 0;       // of each duct: kDuctEndCorrection * dport
  double effective_length_cm = 0;     // each duct's air column, length + end correction; NaN when not positive
  double pipe_resonance_hz = 0;       // open pipe: c / (2 * effective length)
};
// Each of qt ducts of dport_cm and lport_cm is its own pipe, with its own
// end correction (the duct rule's). Every number is NaN unless dport_cm and
// vb_litres are positive and finite, qt is positive and lport_cm is finite.
// A negative length (the dialogue gives one when the end correction alone
// is longer than the air column the box needs) is measured all the same;
// the effective length and the pipe resonance are NaN when the effective
// length is not positive.
DuctCheck check_duct(double dport_cm, int qt, double lport_cm, double vb_litres);
