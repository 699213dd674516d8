#include "report/wording.h"

#include <cmath>
#include <limits>

#include "report/number_text.h"
#include "report/frequency_range.h"

namespace {

const std::string kDash = "\xE2\x80\x94";  // U+2014
const std::string kNbsp = "\xC2\xA0";      // U+00A0, keeps a number with its unit on the page

// A number and its unit as the medium shows them.
std::string with_unit(double v, int decimals, const std::string& unit, Medium m) {
  if (m == Medium::page) return figure(v, decimals) + " " + unit;
  return shown_text(v, decimals) + " " + unit;
}

std::string hz(double v, Medium m = Medium::summary) { return with_unit(v, 1, "Hz", m); }
std::string cm(double v, Medium m = Medium::summary) { return with_unit(v, 1, "cm", m); }
std::string shown(double v, int decimals) { return shown_text(v, decimals); }

// How far a logged figure may be from the exact one: "10 %".
std::string tolerance_text() { return fixed_text(kLoggedFigureTolerance * 100, 0) + " %"; }

// A frequency of the range's ends: "10 Hz", "1 kHz".
std::string range_end_text(double f_hz) {
  return f_hz >= 1000 ? short_figure(f_hz / 1000, 1) + " kHz" : short_figure(f_hz, 1) + " Hz";
}

// "2" of "abaixo de 2 × o corte".
std::string crossover_ratio_text() { return short_figure(kPipeResonanceCrossoverRatio, 1); }

// "20 %" of "cone + 20 %".
std::string baffle_margin_text() { return fixed_text((kBaffleMargin - 1) * 100, 0) + " %"; }

// A logged duct count, however large the log says it is.
std::string duct_count_text(long long qt) {
  constexpr int most = std::numeric_limits<int>::max();
  return qt > most ? "mais de " + std::to_string(most) : std::to_string(qt);
}

std::string quantity_name(Quantity q) {
  switch (q) {
    case Quantity::driver_fs: return "FS do alto-falante";
    case Quantity::driver_qts: return "QTS do alto-falante";
    case Quantity::driver_vas: return "VAS do alto-falante";
    case Quantity::vb: return "Vb";
    case Quantity::qtc: return "QTC";
    case Quantity::fb: return "Fb";
  }
  return "";
}

// "precisa de 46.0 cm (L 38.5 cm + um diâmetro)".
std::string duct_needs_text(const Finding& f) {
  return "precisa de " + cm(f.needed_cm) + " (L " + cm(f.length_cm) + " + um diâmetro)";
}

}  // namespace

// --- Findings --------------------------------------------------------------

std::string finding_text(const Finding& f) {
  const std::string duct_length = "L " + cm(f.length_cm);
  switch (f.kind) {
    case FindingKind::not_a_number: return quantity_name(f.quantity) + " não é um número";
    case FindingKind::infinite: return quantity_name(f.quantity) + " é infinito";
    case FindingKind::not_positive:
      return quantity_name(f.quantity) + " ≤ 0 (" + shown(f.value, 2) + ")";
    case FindingKind::qtc_not_above_qts:
      return "QTC ≤ QTS (" + shown(f.value, 3) + " ≤ " + shown(f.reference, 3) +
             "): nenhuma caixa selada chega a esse QTC";
    case FindingKind::vas_ratio_out_of_range: return "VAS/Vb fora do alcance do cálculo";
    case FindingKind::no_finite_response: return "o modelo não dá valores finitos para este projeto";

    case FindingKind::impedance_not_drawn:
      return "impedância não desenhada: é preciso QES > QTS (QES " + shown(f.value, 3) + ", QTS " +
             shown(f.reference, 3) + ")";
    case FindingKind::no_exact_f3: return "o modelo não dá um F3 exato: a resposta não cruza −3 dB";
    case FindingKind::logged_f3_not_finite:
      return "o F3 registrado não é um número finito (" + shown(f.value, 1) + ")";
    case FindingKind::logged_f3_differs:
      return "o F3 registrado (" + hz(f.value) + ") difere em mais de " + tolerance_text() +
             " do exato (" + hz(f.reference) + ")";
    case FindingKind::duct_not_checkable:
      return "o duto registrado não pode ser verificado (" + duct_count_text(f.count) + " X " +
             cm(f.diameter_cm) + ", " + duct_length + ")";
    case FindingKind::pipe_resonance_audible:
      return "ressonância de tubo do duto em " + shown(f.frequency_hz, 0) + " Hz, " +
             below_crossover_text(f.reference, Medium::summary);
    case FindingKind::logged_fb_differs:
      return "o Fb registrado (" + hz(f.value) + ") difere em mais de " + tolerance_text() +
             " do Fb do duto (" + hz(f.reference) + ")";
    case FindingKind::baffle_narrow:
      return "o defletor é estreito para o cone: largura interna " + cm(f.value) + ", cone " +
             cm(f.diameter_cm) + " + " + baffle_margin_text() + " = " +
             cm(kBaffleMargin * f.diameter_cm);
    case FindingKind::duct_negative:
      return "o comprimento do duto é negativo (" + duct_length +
             "): esse duto não existe; use um diâmetro maior";
    case FindingKind::duct_shorter_than_wall:
      return "o duto (" + duct_length + ") é mais curto que a parede (" + cm(f.reference) + ")";
    case FindingKind::duct_shorter_than_diameter:
      return "o duto (" + duct_length + ") é mais curto que o próprio diâmetro (" +
             cm(f.diameter_cm) + ")";
    case FindingKind::duct_fits_along_width:
    case FindingKind::duct_fits_along_height:
      return "o duto não cabe reto da frente ao fundo: " + duct_needs_text(f) +
             " e a profundidade interna é " + cm(f.value) + "; cabe ao longo da " +
             (f.kind == FindingKind::duct_fits_along_width ? "largura" : "altura") + " interna (" +
             cm(f.reference) + ") com uma curva, ou como duto de fenda";
    case FindingKind::duct_needs_bend:
      return "o duto não cabe reto em nenhuma medida interna: " + duct_needs_text(f) +
             " e a maior é " + cm(f.value) + "; use curvas ou um duto de fenda dobrado";
    case FindingKind::excursion_over_xmax:
      return "a " + watts(f.power_w, Medium::summary) + " o cone chega a " + shown(f.value, 1) +
             " mm de pico em " + hz(f.frequency_hz) + ", além do Xmax (" + shown(f.reference, 1) +
             " mm)";
    case FindingKind::port_air_too_fast:
      return "a " + watts(f.power_w, Medium::summary) + " o ar no duto chega a " +
             shown(f.value, 1) + " m/s de pico em " + hz(f.frequency_hz) + " (limite " +
             shown(f.reference, 1) + " m/s): o duto vai soprar";
  }
  return "";
}

std::string not_drawn_text(const std::vector<Finding>& reasons) {
  std::string out;
  for (const Finding& f : reasons) {
    if (!out.empty()) out += "; ";
    out += finding_text(f);
  }
  return out;
}

std::string not_drawn_sentence(const DesignAnalysis& d, bool capital) {
  return (capital ? "Não" : "não") + std::string(" desenhado: ") + not_drawn_text(d.not_drawn);
}

// --- Designs ---------------------------------------------------------------

std::string design_name(const LoggedDesign& d) { return "PROJETO " + std::to_string(d.number); }

std::string kind_name(LoggedKind kind) {
  switch (kind) {
    case LoggedKind::sealed: return "selada";
    case LoggedKind::vented: return "dutada";
  }
  return "";
}

std::string design_label(const LoggedDesign& d) {
  std::string s = design_name(d) + " " + kDash + " ";
  if (!d.name.empty()) s += d.name + ", ";
  s += kind_name(d.kind) + ", ";
  if (d.kind == LoggedKind::sealed) {
    s += "QTC " + shown(d.qtc, 2) + ", Vb " + shown(d.vb, 1) + " L";
  } else {
    s += "Vb " + shown(d.vb, 1) + " L, Fb " + hz(d.fb);
  }
  return s;
}

// --- Sentences of more than one medium ------------------------------------

std::string watts(double w, Medium m) {
  if (m == Medium::page) return short_figure(w, 1) + kNbsp + "W";
  std::string s = shown_text(w, 1);
  if (std::isfinite(w) && s.find('.') != std::string::npos && s.find('e') == std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s + " W";
}

std::string safe_power_text(double from_hz, Medium m) {
  const std::string top = range_end_text(kHighestFrequencyHz);
  const std::string range =
      std::isnan(from_hz)              ? "em nenhuma frequência até " + top
      : from_hz <= kLowestFrequencyHz ? "de " + range_end_text(kLowestFrequencyHz) + " a " + top
                                       : "a partir de " + hz(from_hz, m);
  if (m == Medium::page) return range;
  return std::string("a potência toda ") + (std::isnan(from_hz) ? "não é segura " : "é segura ") +
         range;
}

std::string cut_short_text(int line, Medium m) {
  const std::string at = "(linha " + std::to_string(line) + ")";
  const std::string incomplete = "o último projeto está incompleto " + at;
  switch (m) {
    case Medium::page:
      return "Aviso: o último projeto do registro está incompleto " + at +
             "; só os projetos completos aparecem.";
    case Medium::summary: return summary_warning_line(incomplete + " e ficou de fora");
    case Medium::error_stream: return summary_warning_line(incomplete);
  }
  return "";
}

std::string empty_log_text(Medium m) {
  if (m == Medium::page)
    return "O registro não tem nenhum projeto completo: não há nada para desenhar.";
  return "nenhum projeto completo no registro: nada a desenhar";
}

std::string below_crossover_text(double crossover_hz, Medium m) {
  const std::string crossover =
      m == Medium::page ? hz(crossover_hz, m) : shown(crossover_hz, 0) + " Hz";
  return "abaixo de " + crossover_ratio_text() + " × o corte (" + crossover +
         "): o duto pode soar";
}

// --- The summary's lines ---------------------------------------------------

namespace {

std::string summary_f3_text(const DesignAnalysis& d, double tolerance_pct) {
  if (std::isnan(d.f3)) return "sem F3 exato";
  std::string s = "F3 exato " + hz(d.f3);
  if (tolerance_pct > 0 && !std::isnan(d.f3_min) && !std::isnan(d.f3_max)) {
    s += " (" + shown(d.f3_min, 1) + " a " + hz(d.f3_max) + " com ±" +
         shown(tolerance_pct, tolerance_pct == std::floor(tolerance_pct) ? 0 : 1) + " %)";
  }
  return s;
}

std::string summary_peak_text(const Peak& p) {
  if (!p.present) return "sem pico";
  return "pico " + std::string(p.db >= 0 ? "+" : "") + shown(p.db, 2) + " dB em " + hz(p.f);
}

}  // namespace

std::string summary_driver_line(const LogAnalysis& a) {
  const LoggedDriver& dr = a.driver;
  return "Alto-falante " + a.code_utf8 + ": VAS " + shown(dr.vas, 1) + " L, QTS " +
         shown(dr.qts, 3) + ", FS " + hz(dr.fs) + ", QES " + shown(dr.qes, 3);
}

std::string summary_figures_line(const DesignAnalysis& d, double tolerance_pct) {
  return summary_f3_text(d, tolerance_pct) + ", " + summary_peak_text(d.peak);
}

std::string summary_level_line(const LogAnalysis& a) {
  if (std::isnan(a.sensitivity_db)) return "sensibilidade desconhecida (é preciso QES > 0)";
  std::string s = "sensibilidade " + shown(a.sensitivity_db, 1) + " dB (1 W, 1 m)";
  if (!std::isnan(a.sensitivity_2v83_db))
    s += ", " + shown(a.sensitivity_2v83_db, 1) + " dB a 2.83 V";
  if (a.options.power_w != 1)
    s += "; " + shown(a.sensitivity_db + 10 * std::log10(a.options.power_w), 1) + " dB a " +
         watts(a.options.power_w, Medium::summary);
  return s;
}

// The cone's and the duct's own safe frequencies, and which one limits:
// " (cone: a partir de 45.7 Hz; duto: a partir de 57.5 Hz — o duto limita)".
std::string safe_split_text(const DesignAnalysis& d) {
  const bool cone = std::isfinite(d.safe_cone_from_hz) || !std::isnan(d.x_peak_mm);
  const bool duct = is_vented(d) && d.duct_checked;
  if (!cone || !duct) return "";
  const auto from = [](double f) {
    return std::isnan(f) ? std::string("em nenhuma frequência até 1 kHz")
           : f <= kLowestFrequencyHz ? "de " + range_end_text(kLowestFrequencyHz) + " a " +
                                            range_end_text(kHighestFrequencyHz)
                                      : "a partir de " + hz(f);
  };
  const double c = d.safe_cone_from_hz, u = d.safe_duct_from_hz;
  // NaN is "never safe": it limits before any frequency.
  const bool cone_limits = std::isnan(c) || (!std::isnan(u) && c > u);
  const bool duct_limits = std::isnan(u) || (!std::isnan(c) && u > c);
  std::string s = " (cone: " + from(c) + "; duto: " + from(u);
  if (cone_limits != duct_limits) s += " " + kDash + (cone_limits ? " o cone limita" : " o duto limita");
  return s + ")";
}

std::string summary_cone_line(const DesignAnalysis& d, const CurveOptions& o) {
  std::string s = "cone: até " + shown(d.x_peak_mm, 1) + " mm de pico a " +
                  watts(o.power_w, Medium::summary) + " (em " + hz(d.x_peak_hz);
  if (!std::isnan(o.xmax_mm)) s += "; Xmax " + shown(o.xmax_mm, 1) + " mm";
  s += ")";
  if (!std::isnan(d.x_spread_mm))
    s += ", " + shown(d.x_spread_mm, 1) + " mm com ±" + shown(o.tolerance_pct, 0) + " %";
  return s + "; " + safe_power_text(d.safe_from_hz, Medium::summary) + safe_split_text(d);
}

std::string summary_duct_line(const DesignAnalysis& d, const CurveOptions& o) {
  std::string s = "duto: ar a " + shown(d.vel_peak_ms, 1) + " m/s de pico a " +
                  watts(o.power_w, Medium::summary) + " (limite " + shown(o.vmax_ms, 1) + " m/s); ";
  const QuietDuct& q = d.quiet_duct;
  if (!q.found) return s + "nenhum diâmetro mínimo até 10 m";
  return s + "diâmetro mínimo " + cm(q.diameter_cm) + " (" + std::to_string(d.logged.qt) +
         (d.logged.qt == 1 ? " duto" : " dutos") + ", L " + cm(q.length_cm) + ")";
}

std::string summary_warning_line(const std::string& sentence) { return "aviso: " + sentence; }

std::string summary_report_line(const std::string& report_path) {
  return "Relatório: " + report_path;
}

// --- The page's sentences --------------------------------------------------

std::string no_peak_text() {
  return "sem pico (menos de " + short_figure(kPeakShownDb, 1) + " dB acima de 0 dB)";
}

std::string duct_fit_text(const BuildPlan& p) {
  if (p.duct_negative) return "comprimento negativo: o duto não existe";
  switch (p.duct_fit) {
    case DuctFit::none: return "não se aplica";
    case DuctFit::straight:
      return "reto, da frente para o fundo (precisa de " + cm(p.duct_needs_cm, Medium::page) + ")";
    case DuctFit::along_width:
      return "ao longo da largura (" + cm(p.inner_width_cm, Medium::page) + "), com uma curva";
    case DuctFit::along_height:
      return "ao longo da altura (" + cm(p.inner_height_cm, Medium::page) + "), com uma curva";
    case DuctFit::needs_bend: return "precisa de curvas ou de um duto de fenda";
  }
  return "";
}

std::string quiet_duct_text(const DesignAnalysis& d) {
  const QuietDuct& q = d.quiet_duct;
  if (!q.found) return "nenhum até 10 m";
  std::string s = std::to_string(d.logged.qt) + " × " + cm(q.diameter_cm, Medium::page) + ", L " +
                  cm(q.length_cm, Medium::page) + " " + kDash + " ";
  if (!(q.length_cm > 0)) return s + "comprimento impossível";
  if (d.quiet_duct_fit == DuctFit::straight) return s + "cabe reto";
  return s + "não cabe reto na profundidade (" + cm(d.plan.inner_depth_cm, Medium::page) + ")";
}

std::string narrow_baffle_text(double cone_diameter_cm) {
  return " " + kDash + " estreito (cone + " + baffle_margin_text() + " = " +
         cm(kBaffleMargin * cone_diameter_cm, Medium::page) + ")";
}

std::string without_impedance_text(const std::string& names) {
  return "Sem curva de impedância: " + names +
         " (o QES do alto-falante não é maior que o QTS, e sem isso não se calcula o QMS).";
}

std::string none_drawn_text() { return "Nenhum projeto do registro pode ser desenhado."; }

// --- The error stream ------------------------------------------------------

std::string error_line(const std::string& text) { return "calcaixa-curvas: " + text + "\n"; }

std::string usage_error_text(const std::string& error) {
  return error_line(error) + "Use 'calcaixa-curvas --help' para ver as opções.\n";
}

std::string file_error_text(const std::string& shown_name, const std::string& what) {
  return shown_name + ": " + what;
}

std::string log_error_text(const std::string& error, int line) {
  return error + (line > 0 ? " (linha " + std::to_string(line) + ")" : "");
}

std::string output_is_the_log_text() {
  return cannot_write_text("é o próprio registro lido");
}

std::string csv_is_the_report_text() {
  return cannot_write_text("o CSV e o relatório teriam o mesmo nome");
}

std::string cannot_write_text(const std::string& reason) {
  return "não foi possível gravar: " + reason;
}

// --- Choosing and tuning ---------------------------------------------------

std::string filter_text(const CurveOptions& o) {
  const InputFilter& f = o.filter;
  std::vector<std::string> parts;
  if (f.highpass.order > 0)
    parts.push_back("passa-altas Butterworth " + hz(f.highpass.f_hz, Medium::page) + ", ordem " +
                    std::to_string(f.highpass.order));
  if (f.linkwitz.present)
    parts.push_back("Linkwitz " + hz(f.linkwitz.f0_hz, Medium::page) + "/" +
                    short_figure(f.linkwitz.q0, 3) + " → " + hz(f.linkwitz.fp_hz, Medium::page) +
                    "/" + short_figure(f.linkwitz.qp, 3) + " (" + linkwitz_boost_text(o) +
                    " em baixa frequência)");
  if (f.series.rs_ohm > 0)
    parts.push_back("Rs " + short_figure(f.series.rs_ohm, 3) + kNbsp + "Ω em série (" +
                    with_unit(series_level_db(f.series), 1, "dB", Medium::page) + ")");
  if (parts.empty()) return "nenhum";
  std::string s;
  for (const std::string& p : parts) s += (s.empty() ? "" : " · ") + p;
  return s;
}

std::string linkwitz_boost_text(const CurveOptions& o) {
  const double b = linkwitz_boost_db(o.filter.linkwitz);
  return (b >= 0 ? "+" : "") + with_unit(b, 1, "dB", Medium::page);
}

std::string subsonic_text(const DesignAnalysis& d, const CurveOptions& o, Medium m) {
  const SubsonicFilter& s = d.subsonic;
  const std::string order = "ordem " + std::to_string(o.subsonic_order);
  switch (s.verdict) {
    case SubsonicVerdict::not_needed:
      return "nenhum passa-altas é preciso: o cone fica no Xmax (" +
             with_unit(s.peak_excursion_mm, 1, "mm", m) + " de pico)";
    case SubsonicVerdict::found:
      // A fixed decimal: a cost of hundredths of a dB reads as 0.0 dB.
      return "passa-altas de " + hz(s.cutoff_hz, m) + " (" + order + ") mantém o cone no Xmax; custa " +
             fixed_text(s.cost_db, 1) + (m == Medium::page ? kNbsp : " ") + "dB" +
             (is_vented(d) ? " em Fb" : " em F3");
    case SubsonicVerdict::out_of_reach:
      return "nenhum passa-altas (" + order + ") mantém o cone no Xmax: o limite está acima do "
             "alcance do filtro; o cone fica dentro até " + watts(s.safe_power_w, m);
    case SubsonicVerdict::not_known: break;
  }
  return "passa-altas: não calculado";
}

std::string summary_subsonic_line(const DesignAnalysis& d, const CurveOptions& o) {
  return subsonic_text(d, o, Medium::summary);
}

std::string several_drivers_text() {
  return "--sd, --xmax, --pe, --re, --deslocamento e --caixa só valem com vários LOGs "
         "quando todos são do mesmo alto-falante";
}

std::string quick_table_error_text() {
  return "é uma tabela de cálculo rápido, não um registro de projetos";
}

std::string quick_table_skipped_text(bool empty) {
  if (empty) return "é a tabela de cálculo rápido, vazia; fica de fora";
  return quick_table_error_text() + "; fica de fora";
}

std::string alignment_design_name(const char* name, double ripple_db) {
  std::string s = name;
  if (std::isfinite(ripple_db) && ripple_db > 0)
    s += " (ondulação " + fixed_text(ripple_db, 2) + " dB)";
  return s;
}

std::string what_if_design_name() { return "hipótese"; }
