// The console summary of one log: the driver, then one or two lines per
// design (its label, then its exact F3 and peak, or why it is not drawn),
// a line per warning, and where the report went.
#include "report/summary.h"

#include <cmath>

#include "report/number_text.h"

namespace {

std::string f3_text(const DesignAnalysis& d, double tolerance_pct) {
  if (std::isnan(d.f3)) return "sem F3 exato";
  std::string s = "F3 exato " + shown_text(d.f3, 1) + " Hz";
  if (tolerance_pct > 0 && !std::isnan(d.f3_min) && !std::isnan(d.f3_max)) {
    s += " (" + shown_text(d.f3_min, 1) + " a " + shown_text(d.f3_max, 1) + " Hz com ±" +
         shown_text(tolerance_pct, tolerance_pct == std::floor(tolerance_pct) ? 0 : 1) + " %)";
  }
  return s;
}

std::string peak_text(const Peak& p) {
  if (!p.present) return "sem pico";
  return "pico " + std::string(p.db >= 0 ? "+" : "") + shown_text(p.db, 2) + " dB em " +
         shown_text(p.f, 1) + " Hz";
}

std::string watts(double p) { return shown_text(p, p == std::floor(p) ? 0 : 1) + " W"; }

// The level the design plays at: the driver's sensitivity, then at the
// amplifier's power.
std::string level_text(const LogAnalysis& a) {
  if (std::isnan(a.sensitivity_db)) return "sensibilidade desconhecida (é preciso QES > 0)";
  std::string s = "sensibilidade " + shown_text(a.sensitivity_db, 1) + " dB (1 W, 1 m)";
  if (!std::isnan(a.sensitivity_2v83_db))
    s += ", " + shown_text(a.sensitivity_2v83_db, 1) + " dB a 2.83 V";
  if (a.options.power_w != 1)
    s += "; " + shown_text(a.sensitivity_db + 10 * std::log10(a.options.power_w), 1) +
         " dB a " + watts(a.options.power_w);
  return s;
}

std::string safe_text(double from_hz) {
  if (std::isnan(from_hz)) return "a potência toda não é segura em nenhuma frequência até 1 kHz";
  if (from_hz <= 10) return "a potência toda é segura de 10 Hz a 1 kHz";
  return "a potência toda é segura a partir de " + shown_text(from_hz, 1) + " Hz";
}

std::string cone_text(const DesignAnalysis& d, const CurveOptions& o) {
  std::string s = "cone: até " + shown_text(d.x_peak_mm, 1) + " mm de pico a " +
                  watts(o.power_w) + " (em " + shown_text(d.x_peak_hz, 1) + " Hz";
  if (!std::isnan(o.xmax_mm)) s += "; Xmax " + shown_text(o.xmax_mm, 1) + " mm";
  s += ")";
  if (!std::isnan(d.x_spread_mm))
    s += ", " + shown_text(d.x_spread_mm, 1) + " mm com ±" + shown_text(o.tolerance_pct, 0) + " %";
  return s + "; " + safe_text(d.safe_from_hz);
}

std::string duct_text(const DesignAnalysis& d, const CurveOptions& o) {
  std::string s = "duto: ar a " + shown_text(d.vel_peak_ms, 1) + " m/s de pico a " +
                  watts(o.power_w) + " (limite " + shown_text(o.vmax_ms, 1) + " m/s); ";
  const QuietDuct& q = d.quiet_duct;
  if (!q.found) return s + "nenhum diâmetro mínimo até 10 m";
  return s + "diâmetro mínimo " + shown_text(q.diameter_cm, 1) + " cm (" +
         std::to_string(d.logged.qt) + (d.logged.qt == 1 ? " duto" : " dutos") + ", L " +
         shown_text(q.length_cm, 1) + " cm)";
}

}  // namespace

std::string console_summary(const LogAnalysis& a, const std::string& report_path) {
  const LoggedDriver& dr = a.driver;
  std::string s = "Alto-falante " + a.code_utf8 + ": VAS " + shown_text(dr.vas, 1) +
                  " L, QTS " + shown_text(dr.qts, 3) + ", FS " + shown_text(dr.fs, 1) +
                  " Hz, QES " + shown_text(dr.qes, 3) + "\n";
  if (!a.selection_note.empty()) s += "  " + a.selection_note + "\n";
  if (a.designs.empty() && a.designs_in_log == 0) {
    s += "  nenhum projeto completo no registro: nada a desenhar\n";
  }
  for (const DesignAnalysis& d : a.designs) {
    s += "  " + d.label + "\n";
    if (!d.problem.empty()) {
      s += "    não desenhado: " + d.problem + "\n";
      continue;
    }
    s += "    " + f3_text(d, a.options.tolerance_pct) + ", " + peak_text(d.peak) + "\n";
    s += "    " + level_text(a) + "\n";
    if (d.limits_known && !std::isnan(d.x_peak_mm)) s += "    " + cone_text(d, a.options) + "\n";
    if (d.limits_known && is_vented(d) && d.duct_checked) s += "    " + duct_text(d, a.options) + "\n";
    for (const std::string& w : d.warnings) s += "    aviso: " + w + "\n";
  }
  if (a.cut_short_line > 0) {
    s += "  aviso: o último projeto está incompleto (linha " + std::to_string(a.cut_short_line) +
         ") e ficou de fora\n";
  }
  s += "Relatório: " + report_path + "\n";
  return s;
}
