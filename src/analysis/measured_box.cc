#include "analysis/measured_box.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "model/box_model.h"
#include "model/duct_rule.h"

namespace {

// The measured magnitude at f, interpolated between its neighbours on log
// scales; NaN outside the measurement.
double measured_at(const ImpedanceMeasurement& m, double f) {
  const std::vector<double>& x = m.f_hz;
  if (x.empty() || f < x.front() || f > x.back()) return kNaN;
  const auto hi = std::lower_bound(x.begin(), x.end(), f);
  const std::size_t j = static_cast<std::size_t>(hi - x.begin());
  if (x[j] == f || j == 0) return m.ohm[j];
  const double t = std::log(f / x[j - 1]) / std::log(x[j] / x[j - 1]);
  return std::exp(std::log(m.ohm[j - 1]) + t * std::log(m.ohm[j] / m.ohm[j - 1]));
}

}  // namespace

FitStatus measure_box(const LoggedDesign& g, const Driver& design_driver, const Box& box,
                      const CurveOptions& options, const std::vector<double>& frequencies_hz,
                      const ImpedanceMeasurement& m, MeasuredBox& out) {
  out.design = g.number;
  out.vented = box.kind == BoxKind::vented;
  out.design_vb_litres = box.vb;
  Driver driver = design_driver;
  driver.re_ohm = options.driver.re_ohm;
  if (!std::isfinite(driver.le_mh)) driver.le_mh = 0;
  FitStatus status;
  Box fitted = box;
  double ql = options.model.ql;
  if (out.vented) {
    out.design_fb_hz = box.fb;
    out.built_length_cm = built_duct_length_cm(g.dport, g.qt, g.lport, g.fb, g.vb);
    const DuctLengthRule rule = [dport = g.dport, qt = g.qt](double fb, double vb) {
      return duct_length_cm(dport, qt, fb, vb);
    };
    out.vented_fit = fit_vented(driver, box, m.f_hz, m.ohm, rule, out.built_length_cm);
    status = out.vented_fit.status;
    fitted.fb = out.vented_fit.fb_hz;
    fitted.vb = out.vented_fit.vb_litres;
    ql = out.vented_fit.ql;
  } else {
    out.design_fc_hz = finite_or_nan(sealed_fc(design_driver, box.vb));
    out.design_qtc = finite_or_nan(sealed_qtc(design_driver, box.vb));
    out.sealed_fit = fit_sealed(driver, box.vb, m.f_hz, m.ohm);
    status = out.sealed_fit.status;
    fitted.vb = out.sealed_fit.vb_litres;
  }
  if (status != FitStatus::ok) return status;
  out.present = true;
  const std::size_t n = frequencies_hz.size();
  out.measured_ohm.assign(n, kNaN);
  out.fitted_ohm.assign(n, kNaN);
  for (std::size_t i = 0; i < n; ++i) {
    const double f = frequencies_hz[i];
    out.measured_ohm[i] = finite_or_nan(measured_at(m, f));
    if (out.vented) {
      out.fitted_ohm[i] = finite_or_nan(driver.re_ohm * impedance_ratio(driver, fitted, ql, f));
    } else {
      // The sealed fit's own second-order resonance, with the coil.
      const SealedFit& s = out.sealed_fit;
      const std::complex<double> j(0.0, 1.0);
      const double w = 2 * std::numbers::pi * f, wc = 2 * std::numbers::pi * s.fc_hz;
      const std::complex<double> sn = j * (w / wc);
      const std::complex<double> z =
          driver.re_ohm * (1.0 + (s.qmc / s.qec) * (sn / s.qmc) / (sn * sn + sn / s.qmc + 1.0)) +
          j * w * (driver.le_mh * 1e-3);
      out.fitted_ohm[i] = finite_or_nan(std::abs(z));
    }
  }
  return status;
}
