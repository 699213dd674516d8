// The gentlest subsonic filter: the lowest cut-off of a Butterworth
// high-pass (in 0.5 Hz steps) that keeps the cone's peak excursion within
// Xmax at a given power, and what it costs in the passband.
#pragma once

#include <functional>
#include <vector>

#include "model/box_model.h"
#include "model/input_filter.h"
#include "model/finite.h"

inline constexpr double kSubsonicStepHz = 0.5;

enum class SubsonicVerdict {
  not_needed,    // the cone stays within Xmax without a filter
  found,         // cutoff_hz is the lowest cut-off that keeps it there
  out_of_reach,  // not even the highest cut-off tried does: the limit is met
                 // where a subsonic filter cannot act; see safe_power_w
  not_known,     // the excursion or the limit is not known
};

struct SubsonicFilter {
  SubsonicVerdict verdict = SubsonicVerdict::not_known;
  double cutoff_hz = kNaN;
  // found: the filter's loss at the reference frequency, -20 log10|H| dB (>= 0).
  double cost_db = kNaN;
  // found: the peak excursion with the filter; out_of_reach: with the filter
  // at the highest cut-off tried; not_needed: without a filter (mm).
  double peak_excursion_mm = kNaN;
  // out_of_reach: the largest power at which the filter at the highest
  // cut-off tried keeps the cone within Xmax, P (Xmax/peak)^2 (W).
  double safe_power_w = kNaN;
};

// The search itself. peak_excursion_mm(cutoff) is the largest peak
// excursion over the band at power_w with the high-pass at cutoff Hz, or
// without any for a NaN cutoff; it must not grow with the cut-off (true of
// a Butterworth high-pass, whose |H| falls at every frequency as its
// cut-off rises). Cut-offs tried: 0.5, 1.0, ... up to max_cutoff_hz. The
// cost is taken at reference_hz with a high-pass of `order`.
SubsonicFilter gentlest_subsonic(const std::function<double(double)>& peak_excursion_mm,
                                 double xmax_mm, double power_w, int order, double max_cutoff_hz,
                                 double reference_hz);

// The largest peak excursion over the frequencies at power_w (driver_circuit
// with the filter); NaN when any point's excursion is not known.
double peak_excursion_mm(const Driver& d, const Box& b, double ql, double sd_cm2, double power_w,
                         const InputFilter& filter, const std::vector<double>& freqs_hz);

// The reference frequency of a design: Fb for a vented box, the exact F3
// of the box (with the driver through the filter's series resistance) for
// a sealed one.
double subsonic_reference_hz(const Driver& d, const Box& b, double ql, const InputFilter& filter);

// For a design: the filter's other parts (Linkwitz transform, series
// resistance) kept, its high-pass replaced by the one searched, of `order`,
// with cut-offs up to the reference frequency (where the filter costs
// 3.01 dB).
SubsonicFilter gentlest_subsonic(const Driver& d, const Box& b, double ql, double sd_cm2,
                                 double power_w, double xmax_mm, int order,
                                 const InputFilter& filter, const std::vector<double>& freqs_hz);
