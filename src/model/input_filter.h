// What stands between the amplifier and the voice coil: a Butterworth
// high-pass, a Linkwitz transform, and the series resistance of the
// amplifier's output and the cable. The two filters shape the drive
// voltage, H(jw) = H_highpass H_linkwitz, 1 at high frequency; the series
// resistance changes the driver (less electrical damping) and lowers the
// level. See docs/model.md.
#pragma once

#include <complex>

#include "model/box_model.h"

// A Butterworth high-pass of order 1..4 at f_hz (-3.01 dB there); order 0
// is no filter.
struct ButterworthHighPass {
  int order = 0;
  double f_hz = 0;
};

// H(s) = (s^2 + s w0/Q0 + w0^2) / (s^2 + s wp/QP + wp^2): a box resonance
// (F0, Q0) moved to (FP, QP). `present` false is no transform.
struct LinkwitzTransform {
  bool present = false;
  double f0_hz = 0, q0 = 0, fp_hz = 0, qp = 0;
};

// Rs in series with the voice coil's Re (ohms); rs_ohm 0 is none.
struct SeriesResistance {
  double re_ohm = 0;
  double rs_ohm = 0;
};

struct InputFilter {
  ButterworthHighPass highpass;
  LinkwitzTransform linkwitz;
  SeriesResistance series;
};

// H of one filter at f_hz; 1 for an absent one; a NaN value when it is not
// valid (high-pass: order outside 0..4 or f_hz not positive and finite;
// Linkwitz: a frequency or Q not positive and finite) or f_hz is not
// positive and finite.
std::complex<double> highpass_response(const ButterworthHighPass& hp, double f_hz);
std::complex<double> linkwitz_response(const LinkwitzTransform& lt, double f_hz);

// The Linkwitz transform's gain at 0 Hz, 40 log10(F0/FP) dB (its boost);
// 0 when absent, NaN when not valid.
double linkwitz_boost_db(const LinkwitzTransform& lt);

// The filters' shape, highpass x linkwitz (the series resistance is not in
// it).
std::complex<double> filter_response(const InputFilter& filter, double f_hz);

// A filter with what does not depend on the frequency worked out once (the
// high-pass's polynomial, the Linkwitz transform's coefficients, the
// series resistance's drive factor), for curves of many points.
struct PreparedFilter {
  bool highpass_valid = false;
  bool linkwitz_valid = false;
  ButterworthHighPass highpass;
  double highpass_c[5] = {};  // butterworth_polynomial(highpass.order)
  bool linkwitz_present = false;
  double w0_over_q0 = 0, w0_squared = 0, wp_over_qp = 0, wp_squared = 0;
  double drive_factor = kNaN;  // series_drive_factor(filter.series)
};
PreparedFilter prepare_filter(const InputFilter& filter);
// The same bits as filter_response(filter, f_hz) for the filter prepared.
std::complex<double> filter_response(const PreparedFilter& filter, double f_hz);

// Whether every part of the filter is valid (absent parts are).
bool input_filter_valid(const InputFilter& filter);

// The driver as the amplifier sees it through Rs: the electrical damping
// Bl^2/(Re+Rs), so QES' = QES (Re+Rs)/Re and QTS' = 1/(1/QMS + 1/QES').
// The driver itself when rs_ohm is 0; a driver of NaNs when Rs is negative
// or not finite, Re is not positive and finite, or QES <= QTS (no QMS).
Driver driver_through(const Driver& d, const SeriesResistance& series);
Driver driver_through(const Driver& d, const InputFilter& filter);

// The drive force through Rs relative to the force the circuit of
// driver_through() gets from sqrt(P Re') with Re' = Re+Rs, when the
// amplifier's voltage stays sqrt(P Re): sqrt(Re/(Re+Rs)). 1 without Rs.
double series_drive_factor(const SeriesResistance& series);

// The level the series resistance costs in the passband, 20 log10(Re/(Re+Rs))
// dB (<= 0); 0 without Rs.
double series_level_db(const SeriesResistance& series);

// The Butterworth polynomial B_N(p) of order 1..4, c[k] the coefficient of
// p^k (c[0] = c[N] = 1, the rest 0): its roots are exp(j pi (2k+N-1)/(2N)),
// k = 1..N. The high-pass is p^N / B_N(p), p = s/(2 pi f_hz). False for an
// order outside 1..4.
bool butterworth_polynomial(int order, double c[5]);
