// The named alignments of one driver: boxes whose response is a chosen
// polynomial. Sealed boxes by their total Q; vented boxes from the vented
// box's response with leakage losses, |G|^2 = w^8 / (w^8 + A1 w^6 + A2 w^4
// + A3 w^2 + 1) in the normalised frequency w = 2 pi f T0, made to match
// Thiele's flat family (QB3, B4, C4) or the SBB4 tuning. See docs/model.md.
#pragma once

#include <vector>

#include "model/box_model.h"

enum class AlignmentKind { sealed_05, bessel, butterworth, sealed_10, qb3, b4, c4, sbb4 };

struct Alignment {
  AlignmentKind kind = AlignmentKind::sealed_05;
  const char* name = "";  // "QTC 0.5", "Bessel", "Butterworth", "QTC 1.0", "QB3", "B4", "C4", "SBB4"
  bool exists = false;    // false: this driver cannot take it (the numbers below are NaN)
  Box box;                // kind, Vb (litres) and, vented, Fb (Hz)
  double qtc = 0;         // sealed: the box's total Q; NaN for a vented box
  double alpha = 0;       // VAS/Vb
  double h = 0;           // vented: Fb/FS; NaN for a sealed box
  double ripple_db = 0;   // C4: the passband ripple, dB (the peaks above the 0 dB
                          // high-frequency level); 0 for the others
};

// The vented box's |G|^2 coefficients A1, A2, A3 for alpha, h, Qt and QL
// (+infinity: lossless); NaN when not physical.
struct ResponseSquared {
  double a1, a2, a3;
};
ResponseSquared vented_response_squared(double alpha, double h, double total_q, double ql);

// The sealed box of total Q `qtc`: Vb = VAS/((qtc/QTS)^2 - 1); exists only
// when QTS < qtc. `kind` is one of the sealed kinds and names it.
Alignment sealed_alignment(const Driver& d, AlignmentKind kind);

// The QTS a driver needs for the fourth-order Butterworth box (B4,
// A1 = A2 = A3 = 0) at this QL; 0.3827 lossless, 0.4048 at QL 7. The B4
// box's alpha and h (h = 1 at every QL) come with it.
struct B4Point {
  double total_q, alpha, h;
};
B4Point b4_point(double ql);

// Thiele's flat family for this driver: B4 when QTS is within 1 % of the B4
// value at this QL (the B4 box itself), QB3 (A1 = A2 = 0) below it, C4 (the
// equiripple fourth-order Chebyshev response, ripple given) above it. Not
// existing when the driver's QTS needs a box with no positive volume.
Alignment flat_vented_alignment(const Driver& d, double ql);

// SBB4: Fb = FS (h = 1), alpha = (1/QTS - 1/QL)^2 / 4; exists when alpha > 0.
Alignment sbb4_alignment(const Driver& d, double ql);

// Every alignment in the order of AlignmentKind: the four sealed ones, then
// the flat vented one (QB3, B4 or C4) and SBB4: six entries, each with its
// `exists`. QL applies to the vented ones only.
std::vector<Alignment> alignments(const Driver& d, double ql);
