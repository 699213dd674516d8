// The gentlest subsonic filter. The peak excursion does not grow as the
// cut-off rises, so the cut-offs that keep the cone within Xmax are all
// those from one on: bisection over the 0.5 Hz steps finds it.
#include "model/subsonic_filter.h"

#include <algorithm>
#include <cmath>

#include "model/driver_circuit.h"
#include "model/finite.h"

namespace {



}  // namespace

SubsonicFilter gentlest_subsonic(const std::function<double(double)>& peak_excursion_mm,
                                 double xmax_mm, double power_w, int order, double max_cutoff_hz,
                                 double reference_hz) {
  SubsonicFilter out;
  if (!positive(xmax_mm) || !positive(power_w) || order < 1 || order > 4 ||
      !positive(max_cutoff_hz) || !positive(reference_hz))
    return out;
  const auto inside = [&](double x) { return x <= xmax_mm; };
  const double bare = peak_excursion_mm(kNaN);
  if (std::isnan(bare)) return out;
  if (inside(bare)) {
    out.verdict = SubsonicVerdict::not_needed;
    out.peak_excursion_mm = bare;
    return out;
  }
  const long long top = static_cast<long long>(std::floor(max_cutoff_hz / kSubsonicStepHz));
  if (top < 1) return out;
  const double at_top = peak_excursion_mm(top * kSubsonicStepHz);
  if (std::isnan(at_top)) return out;
  if (!inside(at_top)) {
    out.verdict = SubsonicVerdict::out_of_reach;
    out.peak_excursion_mm = at_top;
    const double r = xmax_mm / at_top;
    out.safe_power_w = power_w * r * r;
    return out;
  }
  // Steps lo (0: no filter, outside) and hi (inside): bisect to adjacent.
  long long lo = 0, hi = top;
  double at_hi = at_top;
  while (hi - lo > 1) {
    const long long mid = lo + (hi - lo) / 2;
    const double x = peak_excursion_mm(mid * kSubsonicStepHz);
    if (std::isnan(x)) return SubsonicFilter{};
    if (inside(x)) {
      hi = mid;
      at_hi = x;
    } else {
      lo = mid;
    }
  }
  out.verdict = SubsonicVerdict::found;
  out.cutoff_hz = hi * kSubsonicStepHz;
  out.peak_excursion_mm = at_hi;
  out.cost_db = -20.0 * std::log10(std::abs(
                            highpass_response(ButterworthHighPass{order, out.cutoff_hz}, reference_hz)));
  return out;
}

double peak_excursion_mm(const Driver& d, const Box& b, double ql, double sd_cm2, double power_w,
                         const InputFilter& filter, const std::vector<double>& freqs_hz) {
  if (freqs_hz.empty()) return kNaN;
  double peak = 0;
  const PreparedCircuit circuit = prepare_circuit(d, b, ql, sd_cm2, power_w, filter);
  for (double f : freqs_hz) {
    const double x = circuit_at(circuit, circuit_frequency(circuit, f), false).excursion_mm;
    if (std::isnan(x)) return kNaN;
    peak = std::max(peak, x);
  }
  return peak;
}

double subsonic_reference_hz(const Driver& d, const Box& b, double ql, const InputFilter& filter) {
  if (b.kind == BoxKind::vented) return positive(b.fb) ? b.fb : kNaN;
  return exact_f3(driver_through(d, filter), b, ql);
}

SubsonicFilter gentlest_subsonic(const Driver& d, const Box& b, double ql, double sd_cm2,
                                 double power_w, double xmax_mm, int order,
                                 const InputFilter& filter, const std::vector<double>& freqs_hz) {
  const double reference = subsonic_reference_hz(d, b, ql, filter);
  const auto peak = [&](double cutoff) {
    InputFilter trial = filter;
    trial.highpass = std::isnan(cutoff) ? ButterworthHighPass{} : ButterworthHighPass{order, cutoff};
    return peak_excursion_mm(d, b, ql, sd_cm2, power_w, trial, freqs_hz);
  };
  return gentlest_subsonic(peak, xmax_mm, power_w, order, reference, reference);
}
