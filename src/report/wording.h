// The companion's Portuguese (UTF-8): every sentence it says about a log,
// for the page, the console summary and the error stream. The analysis
// hands over numbers and findings; the words are made here, each once.
#pragma once

#include <string>
#include <vector>

#include "report/analysis.h"
#include "report/finding.h"

// Where a text goes. The page shows its numbers as figure() does, with a
// no-break space before a unit; the summary and the error stream as
// shown_text() does, with a plain space.
enum class Medium { page, summary, error_stream };

// --- Findings --------------------------------------------------------------

// One finding as a sentence, without capital or final stop.
std::string finding_text(const Finding& f);

// Why a design is not drawn: its reasons, one after the other.
std::string not_drawn_text(const std::vector<Finding>& reasons);
// "não desenhado: " and the reasons; with a capital at the start of a
// paragraph.
std::string not_drawn_sentence(const DesignAnalysis& d, bool capital);

// --- Designs ---------------------------------------------------------------

// "PROJETO 2".
std::string design_name(const LoggedDesign& d);
// The design's kind: "selada", "dutada".
std::string kind_name(LoggedKind kind);
// The legend's text: "PROJETO 2 — selada, QTC 0.71, Vb 18.5 L".
std::string design_label(const LoggedDesign& d);

// --- Sentences of more than one medium ------------------------------------

// A power: "50 W"; at most one decimal, trailing zeros dropped.
std::string watts(double w, Medium m);

// From where on the amplifier's full power is safe (NaN: nowhere up to
// the top of the curves). The summary says the whole sentence, the page
// only the range.
std::string safe_power_text(double from_hz, Medium m);

// The log's last design was cut short at `line` and is left out.
std::string cut_short_text(int line, Medium m);

// The log holds no complete design.
std::string empty_log_text(Medium m);

// A duct's pipe resonance below the ratio times the crossover: the clause
// after the resonance ("abaixo de 2 × o corte (200 Hz): o duto pode soar").
std::string below_crossover_text(double crossover_hz, Medium m);

// --- Choosing and tuning ---------------------------------------------------

// What stands in front of the driver, for the page's header: "passa-altas
// Butterworth 20 Hz, ordem 2 · Linkwitz 45 Hz/0.9 → 25 Hz/0.7 (+10.2 dB em
// baixa) · Rs 0.5 Ω"; "nenhum" without a filter.
std::string filter_text(const CurveOptions& o);
// The gentlest subsonic filter of a design, or why there is none.
std::string subsonic_text(const DesignAnalysis& d, const CurveOptions& o, Medium m);
// The name of an added design: the alignment's ("QB3"; a C4 with its
// ripple, "C4 (ondulação 0.35 dB)"), or a box to try's ("hipótese").
std::string alignment_design_name(const char* name, double ripple_db);
std::string what_if_design_name();
// The Linkwitz transform's boost at low frequency, "+10.2 dB".
std::string linkwitz_boost_text(const CurveOptions& o);

// --- The summary's lines (without indentation or line end) ------------------

std::string summary_driver_line(const LogAnalysis& a);
std::string summary_figures_line(const DesignAnalysis& d, double tolerance_pct);
std::string summary_level_line(const LogAnalysis& a);
std::string summary_cone_line(const DesignAnalysis& d, const CurveOptions& o);
std::string summary_duct_line(const DesignAnalysis& d, const CurveOptions& o);
// "aviso: " and the sentence (the summary's and the error stream's warnings).
std::string summary_warning_line(const std::string& sentence);
std::string summary_report_line(const std::string& report_path);
// "passa-altas: ..." (subsonic_text for the summary).
std::string summary_subsonic_line(const DesignAnalysis& d, const CurveOptions& o);

// --- The page's sentences --------------------------------------------------

// The peak row of a design without a peak.
std::string no_peak_text();
// Where the logged duct goes in the box (the plan's row).
std::string duct_fit_text(const BuildPlan& p);
// The smallest duct that stays quiet, and whether it fits.
std::string quiet_duct_text(const DesignAnalysis& d);
// The baffle narrower than the cone and its margin: " — estreito (cone + 20 % = 47.0 cm)".
std::string narrow_baffle_text(double cone_diameter_cm);
// The designs drawn without an impedance curve, and why.
std::string without_impedance_text(const std::string& names);
// Not one design of the log can be drawn.
std::string none_drawn_text();

// --- The error stream of calcaixa-curvas ----------------------------------

// "calcaixa-curvas: " + text: one line of the error stream.
std::string error_line(const std::string& text);
// A usage error and the hint to --help.
std::string usage_error_text(const std::string& error);
// A file's name and what went wrong with it.
std::string file_error_text(const std::string& shown_name, const std::string& what);
// A log that could not be read: the reader's reason and its line (0: none).
std::string log_error_text(const std::string& error, int line);
// Why an output cannot be written.
std::string output_is_the_log_text();
std::string csv_is_the_report_text();
std::string cannot_write_text(const std::string& reason);
// Driver options with logs of different drivers.
std::string several_drivers_text();
// The log reader's reason for a quick table, and the note that skips it.
std::string quick_table_error_text();
std::string quick_table_skipped_text(bool empty);
