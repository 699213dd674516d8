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

}  // namespace

std::string console_summary(const LogAnalysis& a, const std::string& report_path) {
  const LoggedDriver& dr = a.driver;
  std::string s = "Alto-falante " + a.code_utf8 + ": VAS " + shown_text(dr.vas, 1) +
                  " L, QTS " + shown_text(dr.qts, 3) + ", FS " + shown_text(dr.fs, 1) +
                  " Hz, QES " + shown_text(dr.qes, 3) + "\n";
  if (a.designs.empty()) {
    s += "  nenhum projeto completo no registro: nada a desenhar\n";
  }
  for (const DesignAnalysis& d : a.designs) {
    s += "  " + d.label + "\n";
    if (!d.problem.empty()) {
      s += "    não desenhado: " + d.problem + "\n";
      continue;
    }
    s += "    " + f3_text(d, a.options.tolerance_pct) + ", " + peak_text(d.peak) + "\n";
    for (const std::string& w : d.warnings) s += "    aviso: " + w + "\n";
  }
  if (a.cut_short_line > 0) {
    s += "  aviso: o último projeto está incompleto (linha " + std::to_string(a.cut_short_line) +
         ") e ficou de fora\n";
  }
  s += "Relatório: " + report_path + "\n";
  return s;
}
