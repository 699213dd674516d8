// The analysis of a log: the frequency grid, the curves and the figures a
// builder reads (checked against closed forms), the reasons a
// design is not drawn, the warnings, and the CSV and console texts made
// from it.
#include "analysis/analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "box_closed_forms.h"
#include "model/driver_circuit.h"
#include "model/transfer_function.h"
#include "report/curves_csv.h"
#include "report/html_report.h"
#include "report/number_text.h"
#include "report/summary.h"
#include "report/wording.h"
#include "logged_fixtures.h"
#include "test_process.h"

namespace {

namespace fs = std::filesystem;
constexpr double kInf = std::numeric_limits<double>::infinity();

DesignLogRead WorkedExample() {
  const DesignLogRead r =
      read_design_log(ReadNeededFile(fs::path(CALCAIXA_TESTDATA) / "curvas" / "worked_example.rtf"));
  EXPECT_TRUE(r.ok) << log_error_text(r.error);
  return r;
}

// What the page and the summary say of a design: its warnings, why it is
// not drawn, its legend.
std::vector<std::string> Warnings(const DesignAnalysis& d) {
  std::vector<std::string> out;
  for (const Finding& f : d.findings) out.push_back(finding_text(f));
  return out;
}
std::string Problem(const DesignAnalysis& d) { return not_drawn_text(d.not_drawn); }
std::string Label(const DesignAnalysis& d) { return design_label(d.logged); }

bool FiniteOrNan(double v) { return std::isfinite(v) || std::isnan(v); }

bool AllNan(const std::vector<double>& v) {
  return std::all_of(v.begin(), v.end(), [](double x) { return std::isnan(x); });
}

TEST(Analysis, FrequencyGridHas100LogSpacedPointsPerDecadeWithExactEnds) {
  const std::vector<double> f = curve_frequencies();
  ASSERT_EQ(f.size(), 201u);
  EXPECT_EQ(f.front(), 10.0);
  EXPECT_EQ(f[100], 100.0);
  EXPECT_EQ(f.back(), 1000.0);
  const double step = std::pow(10.0, 0.01);
  for (std::size_t i = 0; i + 1 < f.size(); ++i) {
    EXPECT_NEAR(f[i + 1] / f[i], step, 1e-12) << i;
  }
}

TEST(Analysis, WorkedExampleCurvesAndFiguresAreTheClosedForms) {
  const DesignLogRead log = WorkedExample();
  const LogAnalysis a = analyse_log(log, CurveOptions{});
  EXPECT_EQ(a.code_utf8, "abc");
  ASSERT_EQ(a.designs.size(), 2u);
  const DesignAnalysis& s = a.designs[0];
  const DesignAnalysis& v = a.designs[1];
  EXPECT_EQ(Label(s), "PROJETO 1 — selada, QTC 0.71, Vb 10.0 L");
  EXPECT_EQ(Label(v), "PROJETO 2 — dutada, Vb 50.0 L, Fb 34.3 Hz");
  EXPECT_EQ(Problem(s), "");
  EXPECT_EQ(Problem(v), "");

  // Sealed: VAS/Vb = 3, so fc = 2 FS = 80 Hz and Qtc = 2 QTS.
  EXPECT_NEAR(s.figures.fc, 80.0, 1e-12);
  EXPECT_NEAR(s.figures.qtc, 2 * static_cast<double>(0.355f), 1e-12);
  EXPECT_FALSE(is_vented(s));
  EXPECT_TRUE(is_vented(v));
  EXPECT_EQ(v.box.kind, BoxKind::vented);
  EXPECT_EQ(v.box.fb, static_cast<double>(34.288002f));

  // The curves and F3 are the circuit's, with the default QL 7.
  const Driver driver{40, static_cast<double>(0.355f), 30, 0.5};
  const Box boxes[2] = {{BoxKind::sealed, 10, 0}, {BoxKind::vented, 50, static_cast<double>(34.288002f)}};
  EXPECT_NEAR(s.figures.f3, ClosedFormSealedF3(80, 2 * static_cast<double>(0.355f)), 1e-9 * 80);
  // The band of the default 15 % spread: the drivers with FS, QTS and VAS
  // each at 85 %, 100 % and 115 % (QES going with QTS), 27 in all.
  std::vector<Driver> spread;
  for (double kfs : {0.85, 1.0, 1.15})
    for (double kqts : {0.85, 1.0, 1.15})
      for (double kvas : {0.85, 1.0, 1.15})
        spread.push_back({driver.fs * kfs, driver.qts * kqts, driver.vas * kvas, driver.qes * kqts});
  for (int k = 0; k < 2; ++k) {
    const DesignAnalysis* d = k == 0 ? &s : &v;
    SCOPED_TRACE(Label(*d));
    EXPECT_NEAR(d->figures.f3, ClosedFormF3(driver, boxes[k], 7), 1e-9 * d->figures.f3);
    std::vector<double> f3s;
    for (const Driver& sd : spread) f3s.push_back(ClosedFormF3(sd, boxes[k], 7));
    const auto [f3_min, f3_max] = std::minmax_element(f3s.begin(), f3s.end());
    EXPECT_NEAR(d->figures.f3_min, *f3_min, 1e-9 * *f3_min);
    EXPECT_NEAR(d->figures.f3_max, *f3_max, 1e-9 * *f3_max);
    ASSERT_EQ(d->curves.db.size(), 201u);
    for (std::size_t i = 0; i < a.frequencies_hz.size(); ++i) {
      const double f = a.frequencies_hz[i];
      EXPECT_NEAR(d->curves.db[i], ClosedFormDb(driver, boxes[k], 7, f), 1e-9) << f;
      const double delay = ClosedFormDelayMs(driver, boxes[k], 7, f);
      EXPECT_NEAR(d->curves.delay_ms[i], delay, 1e-9 * delay) << f;
      const double z = ClosedFormImpedance(driver, boxes[k], 7, f);
      EXPECT_NEAR(d->curves.z[i], z, 1e-9 * z) << f;
      std::vector<double> levels;
      for (const Driver& sd : spread) levels.push_back(ClosedFormDb(sd, boxes[k], 7, f));
      const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
      EXPECT_NEAR(d->curves.db_min[i], *low, 1e-9) << f;
      EXPECT_NEAR(d->curves.db_max[i], *high, 1e-9) << f;
    }
    // Inner sides 0.618 : 1 : 1.618 holding the gross volume (the net one
    // and, vented, the duct's own air); walls of 18 mm.
    const double duct_litres = is_vented(*d) ? std::acos(-1.0) * 2.5 * 2.5 * 6.33685493 / 1000 : 0;
    EXPECT_NEAR(d->build.plan.gross_litres, d->box.vb + duct_litres, 1e-6);
    const BuildPlan& b = d->build.plan;
    EXPECT_NEAR(b.inner_depth_cm * b.inner_width_cm * b.inner_height_cm, b.gross_litres * 1000, 1e-6);
    EXPECT_NEAR(b.inner_depth_cm / b.inner_width_cm, 0.618, 1e-9);
    EXPECT_NEAR(b.inner_height_cm / b.inner_width_cm, 1.618, 1e-9);
    EXPECT_NEAR(b.outer_depth_cm, b.inner_depth_cm + 3.6, 1e-9);
    EXPECT_NEAR(b.outer_width_cm, b.inner_width_cm + 3.6, 1e-9);
    EXPECT_NEAR(b.outer_height_cm, b.inner_height_cm + 3.6, 1e-9);
  }

  // The logged duct: one of 5 cm, 6.34 cm long, in 50 L. Its Helmholtz
  // tuning with the length rule's end correction is the logged Fb.
  ASSERT_TRUE(v.duct.checked);
  EXPECT_NEAR(v.duct.check.equivalent_diameter_cm, 5.0, 1e-12);
  EXPECT_NEAR(v.duct.check.effective_length_cm, 6.33685493 + 0.74 * 5, 1e-6);
  EXPECT_EQ(v.build.plan.duct_fit, DuctFit::straight);
  EXPECT_NEAR(v.duct.fb_duct, 34.288002, 34.288002 * 1e-5);
  for (const std::string& w : Warnings(v)) EXPECT_EQ(w.find("Fb"), std::string::npos) << w;
}

TEST(Analysis, DesignsThatCannotBeDrawnGiveTheirReasonAndNoCurve) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    LoggedDriver driver;
    LoggedDesign design;
    std::string problem;
  };
  LoggedDriver nan_fs = Woofer(), zero_qts = Woofer(), inf_vas = Woofer(), huge_vas = Woofer();
  nan_fs.fs = nan;
  zero_qts.qts = 0;
  inf_vas.vas = -kInf;
  huge_vas.vas = 1e300;
  const std::vector<Case> cases = {
      {nan_fs, Sealed(20, 0.7), "FS do alto-falante não é um número"},
      {zero_qts, Sealed(20, 0.7), "QTS do alto-falante ≤ 0 (0.00)"},
      {inf_vas, Vented(20, 30, 5, 1, 10), "VAS do alto-falante é infinito"},
      {Woofer(), Sealed(0, 0.7), "Vb ≤ 0 (0.00)"},
      {Woofer(), Sealed(kInf, 0.7), "Vb é infinito"},
      {Woofer(), Vented(-20, 30, 5, 1, 10), "Vb ≤ 0 (-20.00)"},
      {Woofer(), Vented(20, -1, 5, 1, 10), "Fb ≤ 0 (-1.00)"},
      {Woofer(), Vented(20, nan, 5, 1, 10), "Fb não é um número"},
      {Woofer(), Sealed(20, 0.38),
       "QTC ≤ QTS (0.380 ≤ 0.380): nenhuma caixa selada chega a esse QTC"},
      {Woofer(), Sealed(20, nan), "QTC não é um número"},
      {zero_qts, Sealed(-1, 0),
       "QTS do alto-falante ≤ 0 (0.00); Vb ≤ 0 (-1.00)"},
      {huge_vas, Sealed(1e-300, 0.7), "VAS/Vb fora do alcance do cálculo"},
  };
  for (const Case& c : cases) {
    const LogAnalysis a = analyse_log(OneDesign(c.driver, c.design), CurveOptions{});
    ASSERT_EQ(a.designs.size(), 1u);
    const DesignAnalysis& d = a.designs[0];
    EXPECT_EQ(Problem(d), c.problem);
    EXPECT_TRUE(Label(d).starts_with("PROJETO 1 — ")) << Label(d);
    EXPECT_TRUE(d.findings.empty()) << c.problem;
    for (const std::vector<double>* curve : {&d.curves.db, &d.curves.db_min, &d.curves.db_max, &d.curves.delay_ms, &d.curves.z}) {
      EXPECT_EQ(curve->size(), 201u);
      EXPECT_TRUE(AllNan(*curve)) << c.problem;
    }
    EXPECT_TRUE(std::isnan(d.figures.f3)) << c.problem;
    // The CSV gives the design its columns, every cell empty.
    const std::string csv = curves_csv(a);
    EXPECT_NE(csv.find("\r\n10,,,,,,\r\n"), std::string::npos) << c.problem;
    EXPECT_NE(csv.find("\r\n1000,,,,,,\r\n"), std::string::npos) << c.problem;
    EXPECT_NE(console_summary(a, "r.html").find("    não desenhado: " + c.problem + "\n"),
              std::string::npos);
  }
}

TEST(Analysis, WarningsOfTheBuilderChecksAndTheLoggedFigures) {
  // A long duct in a small box: 100 cm of 5 cm duct in 10 L. Its pipe
  // resonance is only a warning against a crossover that still lets the
  // woofer play there.
  for (const double crossover : {kNotGiven, 80.0, 200.0}) {
    CurveOptions o;
    o.play.crossover_hz = crossover;
    const LogAnalysis a = analyse_log(OneDesign(Woofer(), Vented(10, 40, 5, 1, 100)), o);
    const DesignAnalysis& d = a.designs[0];
    const std::vector<std::string> warnings = Warnings(d);
    ASSERT_TRUE(d.duct.checked);
    const double resonance = duct_sound_speed_cm_per_s() / (2 * (100 + 0.74 * 5));
    ASSERT_GT(resonance, 160);
    ASSERT_LT(resonance, 400);
    EXPECT_NEAR(d.duct.check.pipe_resonance_hz, resonance, 1e-9);
    const std::string pipe = "ressonância de tubo do duto em " +
                             std::to_string(std::lround(resonance)) +
                             " Hz, abaixo de 2 × o corte (200 Hz): o duto pode soar";
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), pipe), crossover == 200 ? 1 : 0);
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) { return w.starts_with("ressonância"); }),
              crossover == 200 ? 1 : 0);
    // 105 cm of duct and room fits in none of the inner sides of 12 L: the
    // gross 10 + pi 2.5^2 100 / 1000 = 11.9635 L is 14.1 x 22.9 x 37.0 cm
    // inside (0.618 : 1 : 1.618).
    ASSERT_EQ(d.build.plan.duct_fit, DuctFit::needs_bend);
    const std::string fit = "o duto não cabe reto em nenhuma medida interna: precisa de 105.0 cm "
                            "(L 100.0 cm + um diâmetro) e a maior é 37.0 cm; use curvas ou um "
                            "duto de fenda dobrado";
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), fit), warnings.end()) << fit;
    // The duct's own tuning is far from the logged 40 Hz.
    const double fb_duct =
        std::sqrt(23600 * 25 / (10 * (100 + 0.74 * 5)));  // the dialogue's length rule, inverted
    EXPECT_NEAR(d.duct.fb_duct, fb_duct, fb_duct * 1e-6);
    EXPECT_NE(std::find_if(warnings.begin(), warnings.end(),
                           [](const std::string& w) {
                             return w.starts_with("o Fb registrado (40.0 Hz) difere em mais de 10 %");
                           }),
              warnings.end());
  }
  // A duct that cannot be checked.
  {
    const LogAnalysis a = analyse_log(OneDesign(Woofer(), Vented(30, 30, 7.5, 0, 20)), {});
    ASSERT_EQ(Problem(a.designs[0]), "");
    EXPECT_FALSE(a.designs[0].duct.checked);
    EXPECT_EQ(Warnings(a.designs[0]).back(),
              "o duto registrado não pode ser verificado (0 X 7.5 cm, L 20.0 cm)");
  }
  // The logged F3 against the exact one: 5 % off passes, 20 % off is told.
  for (const double off : {1.05, 1.2}) {
    LoggedDesign s = Sealed(20, 0.7);
    // VAS/Vb = 2: fc = FS sqrt(3), Qtc = QTS sqrt(3).
    const double exact = ClosedFormSealedF3(30 * std::sqrt(3.0), 0.38 * std::sqrt(3.0));
    s.f3 = exact * off;
    const LogAnalysis a = analyse_log(OneDesign(Woofer(), s), {});
    const std::vector<std::string> w = Warnings(a.designs[0]);
    const bool told = std::any_of(w.begin(), w.end(), [](const std::string& t) {
      return t.starts_with("o F3 registrado (");
    });
    EXPECT_EQ(told, off > 1.1) << off;
  }
  // QES not above QTS: no impedance; the spread off: no band.
  {
    LoggedDriver low_qes = Woofer();
    low_qes.qes = 0.38;
    CurveOptions no_spread;
    no_spread.model.tolerance_pct = 0;
    const LogAnalysis a = analyse_log(OneDesign(low_qes, Sealed(20, 0.7)), no_spread);
    const DesignAnalysis& d = a.designs[0];
    EXPECT_EQ(Problem(d), "");
    EXPECT_TRUE(AllNan(d.curves.z));
    EXPECT_FALSE(AllNan(d.curves.db));
    EXPECT_TRUE(AllNan(d.curves.db_min));
    EXPECT_TRUE(AllNan(d.curves.db_max));
    EXPECT_TRUE(std::isnan(d.figures.f3_min) && std::isnan(d.figures.f3_max));
    const std::string expected = "impedância não desenhada: é preciso QES > QTS (QES 0.380, QTS 0.380)";
    const std::vector<std::string> warnings = Warnings(d);
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), expected), warnings.end());
    const std::string summary = console_summary(a, "x.html");
    EXPECT_EQ(summary.find("com ±"), std::string::npos) << summary;
    EXPECT_NE(summary.find("    aviso: impedância não desenhada"), std::string::npos) << summary;
  }
}

// Drivers and boxes far outside any real one: nothing handed on is infinite.
TEST(Analysis, ExtremeValuesGiveOnlyFiniteNumbersOrNan) {
  struct Case {
    double fs, qts, vas, qes, vb, fb;
    LoggedKind kind;
  };
  const Case cases[] = {
      {1e30, 0.4, 40, 0.5, 20, 30, LoggedKind::sealed},
      {1e-30, 0.4, 40, 0.5, 20, 30, LoggedKind::sealed},
      {30, 1e-30, 40, 0.5, 20, 30, LoggedKind::vented},
      {30, 0.4, 1e30, 0.5, 1e-5, 30, LoggedKind::sealed},
      {30, 0.4, 1e-30, 1e30, 1e30, 1e-30, LoggedKind::vented},
      {30, 0.4, 40, 0.5, 20, 1e30, LoggedKind::vented},
      {30, 1e30, 40, 1e30, 20, 30, LoggedKind::vented},
      {30, 0.4, 40, kInf, 20, 30, LoggedKind::sealed},
  };
  for (const Case& c : cases) {
    LoggedDriver driver = Woofer();
    driver.fs = c.fs;
    driver.qts = c.qts;
    driver.vas = c.vas;
    driver.qes = c.qes;
    LoggedDesign d = c.kind == LoggedKind::sealed ? Sealed(c.vb, c.qts * 2) : Vented(c.vb, c.fb, 5, 1, 10);
    for (const double ql : {kDefaultQl, kInf}) {
      CurveOptions options;
      options.model.ql = ql;
      const LogAnalysis a = analyse_log(OneDesign(driver, d), options);
      const DesignAnalysis& x = a.designs[0];
      SCOPED_TRACE(Label(x) + " " + Problem(x));
      for (double v : {x.figures.f3, x.figures.f3_min, x.figures.f3_max, x.figures.peak.db, x.figures.peak.f, x.figures.fc, x.figures.qtc, x.duct.fb_duct,
                       x.duct.check.pipe_resonance_hz, x.duct.check.effective_length_cm,
                       x.build.plan.inner_depth_cm, x.build.plan.outer_height_cm}) {
        EXPECT_TRUE(FiniteOrNan(v)) << v;
      }
      for (const std::vector<double>* curve : {&x.curves.db, &x.curves.db_min, &x.curves.db_max, &x.curves.delay_ms, &x.curves.z}) {
        for (double v : *curve) EXPECT_TRUE(FiniteOrNan(v)) << v;
      }
      const std::string csv = curves_csv(a);
      EXPECT_EQ(csv.find("inf"), std::string::npos);
      EXPECT_EQ(csv.find("nan"), std::string::npos);
    }
  }
}

TEST(Analysis, CsvCellsReadBackAsTheCurves) {
  LogAnalysis a = analyse_log(WorkedExample(), CurveOptions{});
  a.designs[1].curves.z[7] = std::numeric_limits<double>::quiet_NaN();  // a value not drawn
  const std::string csv = curves_csv(a);
  std::vector<std::string> rows;
  for (std::size_t start = 0; start < csv.size();) {
    const std::size_t end = csv.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    rows.push_back(csv.substr(start, end - start));
    start = end + 2;
  }
  ASSERT_EQ(rows.size(), 202u);
  EXPECT_EQ(rows[0],
            "f_hz,p1_db,p1_db_min,p1_db_max,p1_atraso_ms,p1_z,"
            "p2_db,p2_db_min,p2_db_max,p2_atraso_ms,p2_z,p1_spl_db,p2_spl_db");
  for (std::size_t i = 0; i < 201; ++i) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = rows[i + 1].find(',', start);
      cells.push_back(rows[i + 1].substr(start, comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    ASSERT_EQ(cells.size(), 13u);
    const auto value = [](const std::string& s) {
      double v = std::numeric_limits<double>::quiet_NaN();
      if (!s.empty()) std::from_chars(s.data(), s.data() + s.size(), v);
      return v;
    };
    EXPECT_EQ(value(cells[0]), a.frequencies_hz[i]);
    for (int k = 0; k < 2; ++k) {
      const DesignAnalysis& d = a.designs[k];
      const double expected[6] = {d.curves.db[i], d.curves.db_min[i], d.curves.db_max[i], d.curves.delay_ms[i], d.curves.z[i],
                                  d.power.spl_db[i]};
      for (int c = 0; c < 6; ++c) {
        const std::string& cell = c < 5 ? cells[1 + 5 * k + c] : cells[11 + k];
        if (std::isnan(expected[c])) {
          EXPECT_EQ(cell, "") << i << " " << k << " " << c;
        } else {
          EXPECT_EQ(value(cell), expected[c]) << i << " " << k << " " << c;
        }
      }
    }
  }
  // The NaN of row 7 is the last of the response columns.
  EXPECT_NE(rows[8].find(",,"), std::string::npos);
}

TEST(Analysis, SummaryOfAnEmptyAndOfACutShortLog) {
  DesignLogRead log = WorkedExample();
  log.designs.clear();
  log.cut_short_line = 15;
  const LogAnalysis a = analyse_log(log, CurveOptions{});
  EXPECT_EQ(console_summary(a, "abc       .html"),
            "Alto-falante abc: VAS 30.0 L, QTS 0.355, FS 40.0 Hz, QES 0.500\n"
            "  nenhum projeto completo no registro: nada a desenhar\n"
            "  aviso: o último projeto está incompleto (linha 15) e ficou de fora\n"
            "Relatório: abc       .html\n");
}

}  // namespace

namespace {

bool HasWarning(const DesignAnalysis& d, const std::string& start) {
  const std::vector<std::string> warnings = Warnings(d);
  return std::any_of(warnings.begin(), warnings.end(),
                     [&](const std::string& w) { return w.starts_with(start); });
}

}  // namespace

// A response that rises by less than 0.1 dB has no peak worth the name: a
// Butterworth box's rounding is not one.
TEST(Analysis, PeaksUnderATenthOfADecibelAreNone) {
  struct Case {
    double qtc;
    bool peak;
  };
  for (const Case c : {Case{0.71, false}, Case{0.75, false}, Case{0.8, true}, Case{1.1, true}}) {
    // The volume that gives this QTC: QTC = QTS sqrt(1 + VAS/Vb).
    const double vb = 40 / ((c.qtc / 0.38) * (c.qtc / 0.38) - 1);
    const LogAnalysis a = analyse_log(OneDesign(Woofer(), Sealed(vb, c.qtc)), {});
    const DesignAnalysis& d = a.designs[0];
    const double rise = ClosedFormSealedPeakDb(c.qtc);
    ASSERT_GT(rise, 0) << c.qtc;  // the circuit rises in every case
    EXPECT_EQ(d.figures.peak.present, c.peak) << c.qtc << ": " << rise << " dB";
    EXPECT_EQ(console_summary(a, "r.html").find("sem pico") != std::string::npos, !c.peak) << c.qtc;
  }
}

TEST(Analysis, DuctsOfNegativeLengthOrHugeCountAreToldNotHidden) {
  {
    const LogAnalysis a = analyse_log(OneDesign(Woofer(), Vented(30, 31.7, 5, 1, -3)), {});
    const DesignAnalysis& d = a.designs[0];
    ASSERT_TRUE(d.duct.checked);
    EXPECT_NEAR(d.duct.check.equivalent_diameter_cm, 5, 1e-12);
    EXPECT_TRUE(HasWarning(d, "o comprimento do duto é negativo (L -3.0 cm)"));
    const std::string html = html_report(a);
    EXPECT_EQ(html.find("não é número cm"), std::string::npos);
  }
  {
    const LogAnalysis a = analyse_log(
        OneDesign(Woofer(), Vented(30, 31.7, 5, std::numeric_limits<long long>::max(), 20)), {});
    EXPECT_EQ(Warnings(a.designs[0]).back(),
              "o duto registrado não pode ser verificado (mais de 2147483647 X 5.0 cm, L 20.0 cm)");
  }
}

// What a builder reads before cutting: a duct shorter than the wall or
// its own diameter, a baffle narrower than the cone, a duct that only fits
// along the box.
TEST(Analysis, BuildPlanWarnings) {
  CurveOptions o;
  o.driver.sd_cm2 = 1200;  // a 15" cone, 39 cm across
  const LogAnalysis a = analyse_log(OneDesign(Woofer(), Vented(30, 31.7, 1.5, 1, 0.8)), o);
  const DesignAnalysis& d = a.designs[0];
  EXPECT_TRUE(HasWarning(d, "o duto (L 0.8 cm) é mais curto que a parede (1.8 cm)"));
  EXPECT_TRUE(HasWarning(d, "o duto (L 0.8 cm) é mais curto que o próprio diâmetro (1.5 cm)"));
  // The gross 30 + pi 0.75^2 0.8 / 1000 L is 31.1 cm wide inside; the cone
  // 2 sqrt(1200 / pi) = 39.1 cm across, 46.9 cm with its margin.
  EXPECT_TRUE(HasWarning(d, "o defletor é estreito para o cone: largura interna 31.1 cm, cone 39.1 "
                            "cm + 20 % = 46.9 cm"));

  // The five-design session's first vented box: 38.5 cm of 7.5 cm duct in
  // 30 L goes along the height, not front to back.
  const LogAnalysis b =
      analyse_log(OneDesign(Woofer(), Vented(30, 31.7, 7.5, 1, 38.4860115)), {});
  const DesignAnalysis& v = b.designs[0];
  EXPECT_EQ(v.build.plan.duct_fit, DuctFit::along_height);
  EXPECT_TRUE(HasWarning(v, "o duto não cabe reto da frente ao fundo: precisa de 46.0 cm"));
  EXPECT_NEAR(v.build.plan.inner_depth_cm * v.build.plan.inner_width_cm * v.build.plan.inner_height_cm,
              1000 * (30 + std::acos(-1.0) * 3.75 * 3.75 * 38.4860115 / 1000), 1e-6);
}

// The amplifier's power: the level always, the rest with the cone area.
TEST(Analysis, PowerFiguresNeedTheConeAreaAndAgreeWithTheirCurves) {
  CurveOptions o;
  o.play.power_w = 50;
  o.driver.xmax_mm = 6;
  o.driver.pe_w = 100;
  const LoggedDesign vented = Vented(30, 31.7, 5, 1, 15.87);
  {
    const LogAnalysis a = analyse_log(OneDesign(Woofer(), vented), o);
    const DesignAnalysis& d = a.designs[0];
    EXPECT_FALSE(d.power.limits_known);
    EXPECT_FALSE(AllNan(d.power.spl_db));
    for (const auto* curve : {&d.power.x_mm, &d.power.vel_ms, &d.power.spl_max_db}) EXPECT_TRUE(AllNan(*curve));
    EXPECT_FALSE(d.duct.quiet.found);
  }
  o.driver.sd_cm2 = 220;
  const LogAnalysis a = analyse_log(OneDesign(Woofer(), vented), o);
  const DesignAnalysis& d = a.designs[0];
  ASSERT_TRUE(d.power.limits_known);
  // The passband level is the sensitivity plus 10 log10(50 W).
  EXPECT_NEAR(d.power.spl_db.back(), a.sensitivity_db + 10 * std::log10(50.0), 0.05);
  EXPECT_EQ(d.power.x_peak_mm, *std::max_element(d.power.x_mm.begin(), d.power.x_mm.end()));
  EXPECT_EQ(d.power.vel_peak_ms, *std::max_element(d.power.vel_ms.begin(), d.power.vel_ms.end()));
  EXPECT_GE(d.power.x_spread_mm, d.power.x_peak_mm);
  EXPECT_GE(d.power.vel_spread_ms, d.power.vel_peak_ms);
  // This 5 cm duct blows at 50 W; the smallest quiet one is 7.5 cm.
  EXPECT_GT(d.power.vel_peak_ms, 30);
  EXPECT_TRUE(HasWarning(d, "a 50 W o ar no duto chega a "));
  ASSERT_TRUE(d.duct.quiet.found);
  EXPECT_NEAR(d.duct.quiet.diameter_cm, 7.5, 1e-9);
  // Every frequency from the safe one up takes the full power; the one
  // below it does not, and the excursion limits it there.
  const std::vector<double>& f = a.frequencies_hz;
  const auto first = std::find(f.begin(), f.end(), d.power.safe_from_hz);
  ASSERT_NE(first, f.end());
  ASSERT_NE(first, f.begin());
  for (auto it = first; it != f.end(); ++it) {
    const std::size_t i = static_cast<std::size_t>(it - f.begin());
    EXPECT_GE(d.power.spl_max_db[i], d.power.spl_db[i] - 1e-9) << f[i];
  }
  const std::size_t below = static_cast<std::size_t>(first - f.begin()) - 1;
  EXPECT_LT(d.power.spl_max_db[below], d.power.spl_db[below]);
  EXPECT_NE(d.power.limit[below], PowerLimit::none);
  // Where nothing else limits, the thermal rating does: 100 W is 3 dB over 50 W.
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (d.power.limit[i] == PowerLimit::thermal) {
      EXPECT_NEAR(d.power.spl_max_db[i], d.power.spl_db[i] + 10 * std::log10(2.0), 1e-9) << f[i];
    }
  }
  const std::string summary = console_summary(a, "r.html");
  EXPECT_NE(summary.find("    sensibilidade 86.0 dB (1 W, 1 m); 103.0 dB a 50 W\n"), std::string::npos)
      << summary;
  EXPECT_NE(summary.find("diâmetro mínimo 7.5 cm (1 duto, L "), std::string::npos) << summary;
}

namespace {

// With a filter in front of the driver, the F3, the peak and the sealed
// box's QTC are those of the response drawn, not of the box alone: the F3
// lies where the drawn curve crosses -3 dB for the last time, the peak is
// as high as the curve's highest point, and a series resistance raises
// the QTC (the driver's QES grows by (Re+Rs)/Re).
TEST(Analysis, TheHeadlineFiguresAreThoseOfTheCurveDrawn) {
  CurveOptions highpass;
  highpass.play.filter.highpass = {2, 35.0};
  CurveOptions linkwitz;  // 32 L sealed: fc 41.8 Hz, Qtc 0.53, brought to Q 1.2 at 25 Hz
  linkwitz.play.filter.linkwitz = {true, 41.8, 0.53, 25.0, 1.2};
  CurveOptions rs;
  rs.driver.re_ohm = 6;
  rs.play.filter.series = {6.0, 2.0};
  const struct Case {
    const char* what;
    LoggedDesign design;
    CurveOptions options;
  } cases[] = {
      {"vented with a high-pass", Vented(60, 30, 7.5, 1, 20), highpass},
      {"sealed with Linkwitz", Sealed(32, 0.53), linkwitz},
      {"sealed with Rs", Sealed(32, 0.53), rs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LogAnalysis a = analyse_log(OneDesign(Woofer(), c.design), c.options);
    const DesignAnalysis& d = a.designs.at(0);
    const std::vector<double>& f = a.frequencies_hz;
    const std::vector<double>& db = d.curves.db;
    std::size_t last_low = 0;
    double highest = -1e300;
    for (std::size_t i = 0; i < f.size(); ++i) {
      if (db[i] <= -3) last_low = i;
      highest = std::max(highest, db[i]);
    }
    ASSERT_LT(last_low + 1, f.size());
    EXPECT_GE(d.figures.f3, f[last_low]);
    EXPECT_LE(d.figures.f3, f[last_low + 1]);
    if (highest >= kPeakShownDb) {
      ASSERT_TRUE(d.figures.peak.present);
      EXPECT_GE(d.figures.peak.db, highest - 1e-9);
      EXPECT_LT(d.figures.peak.db, highest + 0.05);
    } else {
      EXPECT_FALSE(d.figures.peak.present);
    }
  }
  // The series resistance: QES 0.42 * 8/6 = 0.56, QTS 1/(1/QMS + 1/0.56)
  // with QMS = 0.42 * 0.38 / 0.04 = 3.99, and QTC = QTS sqrt(1 + 40/32).
  const LogAnalysis a = analyse_log(OneDesign(Woofer(), Sealed(32, 0.53)), rs);
  const double qms = 0.42 * 0.38 / (0.42 - 0.38), qes = 0.42 * 8.0 / 6.0;
  EXPECT_NEAR(a.designs.at(0).figures.qtc, 1.0 / (1.0 / qms + 1.0 / qes) * std::sqrt(1.0 + 40.0 / 32.0),
              1e-12);
  // The log's own F3 is still weighed against the box's alone: no warning
  // that the logged F3 differs because a filter was added.
  LoggedDesign logged = Sealed(32, 0.53);
  logged.f3 = analyse_log(OneDesign(Woofer(), logged), {}).designs.at(0).figures.f3;
  const std::vector<std::string> w = Warnings(analyse_log(OneDesign(Woofer(), logged), highpass).designs.at(0));
  EXPECT_TRUE(std::none_of(w.begin(), w.end(), [](const std::string& t) { return t.find("F3") != std::string::npos; }));
}

}  // namespace

namespace {

// Without Xmax the cone was not weighed: the safe-power line says so and
// never that the cone is safe nowhere.
TEST(Analysis, TheSafePowerLineSaysTheConeWasNotCheckedWithoutXmax) {
  CurveOptions sd_only;
  sd_only.driver.sd_cm2 = 220;
  sd_only.play.power_w = 100;
  CurveOptions with_xmax = sd_only;
  with_xmax.driver.xmax_mm = 6;
  const std::string not_checked = "o cone não foi verificado: falta --xmax)";
  const std::string vented =
      console_summary(analyse_log(OneDesign(Woofer(), Vented(60, 30, 7.5, 1, 20)), sd_only), "r.html");
  EXPECT_NE(vented.find("(duto: a partir de "), std::string::npos) << vented;
  EXPECT_NE(vented.find(not_checked), std::string::npos) << vented;
  EXPECT_EQ(vented.find("cone: em nenhuma"), std::string::npos) << vented;
  const std::string sealed =
      console_summary(analyse_log(OneDesign(Woofer(), Sealed(32, 0.53)), sd_only), "r.html");
  EXPECT_NE(sealed.find(" (" + not_checked), std::string::npos) << sealed;
  for (const LoggedDesign& d : {Vented(60, 30, 7.5, 1, 20), Sealed(32, 0.53)}) {
    const std::string checked = console_summary(analyse_log(OneDesign(Woofer(), d), with_xmax), "r.html");
    EXPECT_EQ(checked.find("não foi verificado"), std::string::npos) << checked;
  }
}

}  // namespace

// The spread's band and its largest excursion, which the analysis takes
// in whatever order is cheapest, are those of every driver of the spread
// taken one by one, to the bit.
TEST(Analysis, SpreadBandAndPeakAreThoseOfEveryDriver) {
  const DesignLogRead log = WorkedExample();
  std::vector<CurveOptions> options(4);
  options[1].driver.sd_cm2 = 220;
  options[1].play.power_w = 100;
  options[1].play.filter.highpass = ButterworthHighPass{2, 20.0};
  options[2].driver.sd_cm2 = 150;
  options[2].play.filter.linkwitz = LinkwitzTransform{true, 45.0, 0.9, 25.0, 0.7};
  options[2].play.filter.series = SeriesResistance{6.0, 0.5};
  options[3].driver.sd_cm2 = 220;
  options[3].model.ql = kInf;
  const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (std::size_t oi = 0; oi < options.size(); ++oi) {
    const CurveOptions& o = options[oi];
    const LogAnalysis a = analyse_log(log, o);
    for (const DesignAnalysis& d : a.designs) {
      ASSERT_EQ(Problem(d), "");
      std::vector<double> lo(a.frequencies_hz.size(), kNaN), hi = lo;
      double x_spread = kNaN;
      for (int k = 0; k < 27; ++k) {
        const Driver sd = spread_driver(d.driver, o.model.tolerance_pct, k);
        for (std::size_t i = 0; i < a.frequencies_hz.size(); ++i) {
          const double f = a.frequencies_hz[i];
          const double v = has_filter(o) ? design_response_db(sd, d.box, o.model.ql, o.play.filter, f)
                                         : response_db(sd, d.box, o.model.ql, f);
          if (std::isfinite(v)) {
            if (!(lo[i] <= v)) lo[i] = v;
            if (!(hi[i] >= v)) hi[i] = v;
          }
          const double x = has_filter(o) ? circuit_at(sd, d.box, o.model.ql, o.driver.sd_cm2,
                                                      o.play.power_w, f, o.play.filter).excursion_mm
                                         : circuit_at(sd, d.box, o.model.ql, o.driver.sd_cm2,
                                                      o.play.power_w, f).excursion_mm;
          if (std::isfinite(x) && !(x_spread >= x)) x_spread = x;
        }
      }
      for (std::size_t i = 0; i < lo.size(); ++i)
        ASSERT_TRUE(same(d.curves.db_min[i], lo[i]) && same(d.curves.db_max[i], hi[i]))
            << "options " << oi << " at " << a.frequencies_hz[i];
      if (std::isfinite(o.driver.sd_cm2)) {
        ASSERT_TRUE(std::isfinite(x_spread));
        EXPECT_TRUE(same(d.power.x_spread_mm, x_spread)) << "options " << oi;
      }
    }
  }
}
