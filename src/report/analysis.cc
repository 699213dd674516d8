// What one design log means: the model's figures and curves of every
// logged design, the spread of the driver, and the checks a builder needs.
// Every number handed on is finite or NaN, never an infinity, whatever the
// log holds: a value the model cannot give (an overflow, a division by
// zero) is simply not drawn.
#include "report/analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "report/number_text.h"
#include "textio/cp850.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// With 100 points in each of 2 decades the grid has 200 steps and so 201 points, from 10 Hz to 1
// kHz.
constexpr int kPointsPerDecade = 100;
constexpr int kDecades = 2;  // 10 Hz to 1 kHz

// Infinities of either sign become NaN and NaN stays NaN, so whatever passes through here is
// finite or NaN.
double finite_or_nan(double v) { return std::isfinite(v) ? v : kNaN; }

// Appends to `reasons` why `v` cannot be used: not a number, infinite, or
// (when it must be positive) zero or below.
void check_value(std::vector<std::string>& reasons, const std::string& name, double v,
                 bool positive) {
  // NaN is tested first because NaN <= 0 is false, so a NaN would slip past the sign test;
  // infinity comes next because +inf also passes it. A value of -inf is therefore reported as
  // infinite, not as ≤ 0.
  if (std::isnan(v)) {
    reasons.push_back(name + " não é um número");
  } else if (std::isinf(v)) {
    reasons.push_back(name + " é infinito");
  } else if (positive && v <= 0) {
    reasons.push_back(name + " ≤ 0 (" + shown_text(v, 2) + ")");
  }
}

std::string join(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) {
    // A separator goes only between parts; an empty list gives an empty string, which
    // design_problem returns to mean the design can be drawn.
    if (!out.empty()) out += "; ";
    out += p;
  }
  return out;
}

std::string design_label(const LoggedDesign& d) {
  std::string s = "PROJETO " + std::to_string(d.number) + " — ";
  if (d.kind == LoggedKind::sealed) {
    s += "selada, QTC " + shown_text(d.qtc, 2) + ", Vb " + shown_text(d.vb, 1) + " L";
  } else {
    s += "dutada, Vb " + shown_text(d.vb, 1) + " L, Fb " + shown_text(d.fb, 1) + " Hz";
  }
  return s;
}

std::string code_for_display(const std::string& code) {
  std::string shown;
  append_cp850_as_utf8(shown, code);
  // Control characters would reach the terminal and the page as they are.
  for (char& c : shown) {
    // The cast matters where char is signed: the UTF-8 bytes of the converted text are 0x80 and
    // above, and read as negative chars they would pass the < 0x20 test and be replaced.
    if ((static_cast<unsigned char>(c) < 0x20) || c == 0x7f) c = '?';
  }
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  return shown;
}

// Why a design cannot be drawn, or empty.
std::string design_problem(const Driver& driver, const LoggedDesign& d) {
  std::vector<std::string> reasons;
  check_value(reasons, "FS do alto-falante", driver.fs, true);
  check_value(reasons, "QTS do alto-falante", driver.qts, true);
  check_value(reasons, "VAS do alto-falante", driver.vas, true);
  check_value(reasons, "Vb", d.vb, true);
  if (d.kind == LoggedKind::sealed) {
    check_value(reasons, "QTC", d.qtc, false);
    // A sealed box gives QTC = QTS·sqrt(1+VAS/Vb), which exceeds QTS for any positive VAS/Vb, so a
    // logged QTC at or below QTS, say 0.35 with QTS 0.40, has no box. The finite and positive
    // guards keep a bad QTS, already reported above, from adding this second reason.
    if (std::isfinite(d.qtc) && std::isfinite(driver.qts) && driver.qts > 0 && d.qtc <= driver.qts) {
      reasons.push_back("QTC ≤ QTS (" + shown_text(d.qtc, 3) + " ≤ " +
                        shown_text(driver.qts, 3) +
                        "): nenhuma caixa selada chega a esse QTC");
    }
  } else {
    check_value(reasons, "Fb", d.fb, true);
  }
  // Only tried when every figure passed, so each is finite and positive; the ratio can still
  // overflow, as with VAS 1e300 and Vb 1e-10.
  if (reasons.empty() && !std::isfinite(driver.vas / d.vb)) {
    reasons.push_back("VAS/Vb fora do alcance do cálculo");
  }
  return join(reasons);
}

// Whether a logged figure is more than kLoggedFigureTolerance away from
// the exact one.
bool far_from(double logged, double exact) {
  // Relative to the exact figure: with a tolerance of 0.10, a logged 45 Hz against an exact 40 Hz
  // differs by 5 > 4 and is flagged. A NaN on either side compares false and never flags, which is
  // why callers test finiteness first.
  return std::fabs(logged - exact) > kLoggedFigureTolerance * std::fabs(exact);
}

std::string percent_text() {
  return fixed_text(kLoggedFigureTolerance * 100, 0) + " %";
}

void vented_checks(DesignAnalysis& a) {
  const LoggedDesign& d = a.logged;
  // Cleared first so that the early return below leaves the tuning NaN.
  a.fb_duct = kNaN;
  // The count must be positive and fit an int for the cast passed to check_duct; a NaN count fails
  // both tests.
  const bool usable = d.qt > 0 && d.qt <= std::numeric_limits<int>::max() &&
                      std::isfinite(d.dport) && d.dport > 0 && std::isfinite(d.lport);
  if (!usable) {
    a.warnings.push_back("o duto registrado não pode ser verificado (" + std::to_string(d.qt) +
                         " X " + shown_text(d.dport, 1) + " cm, L " + shown_text(d.lport, 1) +
                         " cm)");
    return;
  }
  a.duct = check_duct(d.dport, static_cast<int>(d.qt), d.lport, d.vb);
  DuctCheck& c = a.duct;
  // check_duct's figures pass through finite_or_nan to keep the rule that nothing handed on is
  // infinite.
  c.equivalent_diameter_cm = finite_or_nan(c.equivalent_diameter_cm);
  c.end_correction_cm = finite_or_nan(c.end_correction_cm);
  c.effective_length_cm = finite_or_nan(c.effective_length_cm);
  c.pipe_resonance_hz = finite_or_nan(c.pipe_resonance_hz);
  c.cube_side_cm = finite_or_nan(c.cube_side_cm);
  a.duct_checked = true;
  if (c.resonance_low) {
    a.warnings.push_back("ressonância de tubo do duto em " + shown_text(c.pipe_resonance_hz, 0) +
                         " Hz, abaixo de " + fixed_text(kPipeResonanceLimitHz, 0) + " Hz");
  }
  if (c.too_long) {
    a.warnings.push_back("o duto não cabe em linha reta (L " + shown_text(d.lport, 1) +
                         " cm, lado interno do cubo " + shown_text(c.cube_side_cm, 1) + " cm)");
  }
  // Helmholtz tuning of the duct: fb = c/(2 pi) * sqrt(S / (V * Leff)).
  const double pi = std::acos(-1.0);
  // Diameter in cm gives area in cm², litres times 1000 give cm³ and the sound speed is in cm/s,
  // so the root gives 1/cm and the product Hz; a 5 cm duct has an area of about 19.6 cm².
  const double area = pi * c.equivalent_diameter_cm * c.equivalent_diameter_cm / 4;
  const double volume_cm3 = d.vb * 1000;
  a.fb_duct = finite_or_nan(sound_speed_cm_per_s() / (2 * pi) *
                            std::sqrt(area / (volume_cm3 * c.effective_length_cm)));
  // Written with ! so that a NaN effective length clears the tuning along with a zero or negative
  // one.
  if (!(c.effective_length_cm > 0)) {
    a.fb_duct = kNaN;
  }
  if (std::isfinite(a.fb_duct) && far_from(d.fb, a.fb_duct)) {
    a.warnings.push_back("o Fb registrado (" + shown_text(d.fb, 1) +
                         " Hz) difere em mais de " + percent_text() + " do Fb do duto (" +
                         shown_text(a.fb_duct, 1) + " Hz)");
  }
}

void analyse_design(DesignAnalysis& a, const LogAnalysis& log) {
  const CurveOptions& opt = log.options;
  const std::vector<double>& freqs = log.frequencies_hz;
  const std::size_t n = freqs.size();
  // Every output is reset before any check, so an early return still leaves curves of the grid's
  // length holding only NaN.
  a.db.assign(n, kNaN);
  a.db_min.assign(n, kNaN);
  a.db_max.assign(n, kNaN);
  a.delay_ms.assign(n, kNaN);
  a.z.assign(n, kNaN);
  a.f3 = a.f3_min = a.f3_max = kNaN;
  a.fc = a.qtc = a.fb_duct = kNaN;
  a.peak = Peak{false, 0, kNaN};

  a.problem = design_problem(a.driver, a.logged);
  if (!a.problem.empty()) return;

  const Driver& d = a.driver;
  const Box& box = a.box;
  const double ql = opt.ql;

  for (std::size_t i = 0; i < n; ++i) {
    a.db[i] = finite_or_nan(response_db(d, box, ql, freqs[i]));
  }
  // A design whose model gives no finite level anywhere is treated as not drawable, and none of
  // the later figures are worked out for it.
  if (std::none_of(a.db.begin(), a.db.end(), [](double v) { return std::isfinite(v); })) {
    a.problem = "o modelo não dá valores finitos para este projeto";
    std::fill(a.db.begin(), a.db.end(), kNaN);
    return;
  }
  for (std::size_t i = 0; i < n; ++i) {
    a.delay_ms[i] = finite_or_nan(group_delay_ms(d, box, ql, freqs[i]));
  }
  // A NaN QES fails the finite test and so also takes the warning branch.
  const bool impedance = std::isfinite(d.qes) && d.qes > d.qts;
  if (impedance) {
    for (std::size_t i = 0; i < n; ++i) {
      a.z[i] = finite_or_nan(impedance_ratio(d, box, ql, freqs[i]));
    }
  } else {
    a.warnings.push_back("impedância não desenhada: é preciso QES > QTS (QES " +
                         shown_text(d.qes, 3) + ", QTS " + shown_text(d.qts, 3) + ")");
  }

  a.f3 = finite_or_nan(exact_f3(d, box, ql));
  a.peak = response_peak(d, box, ql);
  a.peak.db = finite_or_nan(a.peak.db);
  a.peak.f = finite_or_nan(a.peak.f);
  // A peak said to be present but lacking a finite level or frequency is turned into no peak.
  if (a.peak.present && (std::isnan(a.peak.db) || std::isnan(a.peak.f))) {
    a.peak = Peak{false, 0, kNaN};
  }

  // The spread: the band of responses and the range of F3.
  const int spread = opt.tolerance_pct > 0 ? spread_driver_count(opt.tolerance_pct) : 0;
  for (int k = 0; k < spread; ++k) {
    const Driver sd = spread_driver(d, opt.tolerance_pct, k);
    for (std::size_t i = 0; i < n; ++i) {
      const double v = response_db(sd, box, ql, freqs[i]);
      if (!std::isfinite(v)) continue;
      // Written with ! so that the NaN each bound starts at lets the first finite value in;
      // non-finite spread values were skipped above.
      if (!(a.db_min[i] <= v)) a.db_min[i] = v;
      if (!(a.db_max[i] >= v)) a.db_max[i] = v;
    }
    const double f3 = exact_f3(sd, box, ql);
    if (std::isfinite(f3)) {
      if (!(a.f3_min <= f3)) a.f3_min = f3;
      if (!(a.f3_max >= f3)) a.f3_max = f3;
    }
  }

  // The checks are ordered: without an exact F3 there is nothing to compare, and a non-finite
  // logged F3 is reported rather than passed to far_from.
  if (std::isnan(a.f3)) {
    a.warnings.push_back("o modelo não dá um F3 exato: a resposta não cruza −3 dB");
  } else if (!std::isfinite(a.logged.f3)) {
    a.warnings.push_back("o F3 registrado não é um número finito (" + shown_text(a.logged.f3, 1) +
                         ")");
  } else if (far_from(a.logged.f3, a.f3)) {
    a.warnings.push_back("o F3 registrado (" + shown_text(a.logged.f3, 1) +
                         " Hz) difere em mais de " + percent_text() + " do exato (" +
                         shown_text(a.f3, 1) + " Hz)");
  }

  if (a.vented) {
    vented_checks(a);
  } else {
    // For example FS 30 Hz, QTS 0.4, VAS 60 L and Vb 20 L give a root of 2, so FC is 60 Hz and QTC
    // 0.8.
    const double root = std::sqrt(1 + d.vas / box.vb);
    a.fc = finite_or_nan(d.fs * root);
    a.qtc = finite_or_nan(d.qts * root);
  }

  a.dimensions = box_dimensions(box.vb, opt.wall_mm);
  for (int k = 0; k < 3; ++k) {
    a.dimensions.inner_cm[k] = finite_or_nan(a.dimensions.inner_cm[k]);
    a.dimensions.outer_cm[k] = finite_or_nan(a.dimensions.outer_cm[k]);
  }
}

}  // namespace

std::vector<double> curve_frequencies() {
  const int n = kPointsPerDecade * kDecades;
  std::vector<double> f(n + 1);
  for (int i = 0; i <= n; ++i) {
    // Point i lies at 10·10^(i/100) Hz, so i = 100 gives 100 Hz and i = 200 gives 1 kHz.
    f[i] = 10.0 * std::pow(10.0, static_cast<double>(i) / kPointsPerDecade);
  }
  // The ends are set outright because pow may land a rounding step away from 10 and 1000.
  f[0] = 10.0;
  f[n] = 1000.0;
  return f;
}

LogAnalysis analyse_log(const DesignLogRead& log, const CurveOptions& options) {
  LogAnalysis out;
  out.driver = log.driver;
  out.code_utf8 = code_for_display(log.driver.code);
  out.options = options;
  // The grid and options are stored before the loop because analyse_design reads them from out.
  out.frequencies_hz = curve_frequencies();
  out.cut_short_line = log.cut_short_line;
  // Only FS, QTS, VAS and QES reach the model's driver; its other fields keep what a
  // default-constructed Driver holds.
  Driver driver;
  driver.fs = log.driver.fs;
  driver.qts = log.driver.qts;
  driver.vas = log.driver.vas;
  driver.qes = log.driver.qes;
  for (const LoggedDesign& logged : log.designs) {
    DesignAnalysis a;
    a.logged = logged;
    a.label = design_label(logged);
    a.driver = driver;
    a.vented = logged.kind == LoggedKind::vented;
    a.box.kind = a.vented ? BoxKind::vented : BoxKind::sealed;
    a.box.vb = logged.vb;
    // Sealed boxes get an Fb of 0 rather than the log's value.
    a.box.fb = a.vented ? logged.fb : 0;
    analyse_design(a, out);
    out.designs.push_back(std::move(a));
  }
  return out;
}
