// What the companion works out for one design log: for every logged design
// the model's curves on one frequency grid, the driver spread, the exact
// figures and the builder's checks, or the reason it cannot be drawn.
#pragma once

#include <string>
#include <vector>

#include "logread/design_log_reader.h"
#include "model/box_model.h"
#include "model/build_plan.h"
#include "model/builder_checks.h"
#include "model/finite.h"
#include "model/input_filter.h"
#include "model/subsonic_filter.h"
#include "model/power_limits.h"
#include "model/baffle_layout.h"
#include "model/duct_rule.h"
#include "model/sheet_layout.h"
#include "report/finding.h"
#include "report/measured_box.h"
#include "report/what_if_box.h"

// NaN: not given.
inline constexpr double kNotGiven = kNaN;

struct CurveOptions {
  double ql = kDefaultQl;      // box losses of vented boxes; infinity: lossless
  double tolerance_pct = 15;   // driver spread, percent; 0: none
  double wall_mm = 18;         // wall thickness for the outer dimensions
  // What the log does not hold: the driver's cone area, one-way linear
  // excursion (peak), thermal rating and voice-coil resistance, the
  // amplifier's power, the port air speed limit (peak), the crossover
  // frequency and the driver's own volume inside the box.
  double sd_cm2 = kNotGiven;
  double xmax_mm = kNotGiven;
  double pe_w = kNotGiven;
  double power_w = 1;
  double vmax_ms = 17;
  double re_ohm = kNotGiven;
  double crossover_hz = kNotGiven;
  double displacement_l = 0;
  // The voice coil's inductance, mH (--le or the driver file): with it the
  // electrical side is Re + j w Le. NaN: left out.
  double le_mh = kNotGiven;
  // The box as the builder wants it: outer sides (NaN: free), the volume
  // the braces take, a slot duct instead of the round ones (its height,
  // NaN: chosen), the driver's cut-out in mm (NaN: estimated from Sd),
  // whether the baffle is drawn, and the sheet the panels come out of
  // (NaN: none) with the saw's kerf.
  double outer_width_cm = kNotGiven, outer_height_cm = kNotGiven, outer_depth_cm = kNotGiven;
  double braces_l = 0;
  bool slot = false;
  double slot_height_cm = kNotGiven;
  double cutout_mm = kNotGiven;
  bool draw_baffle = false;
  double sheet_length_mm = kNotGiven, sheet_width_mm = kNotGiven;
  double kerf_mm = kDefaultKerfMm;
  // Designs added for the log's driver after its own: the named alignments
  // (--alinhamentos) and the boxes asked for (--caixa), in that order.
  bool alignments = false;
  std::vector<WhatIfBox> what_if;
  // What stands in front of the driver of every design (--passa-altas,
  // --linkwitz, --rs), and the order of the gentlest subsonic filter.
  InputFilter filter;
  int subsonic_order = 2;
};

// Whether the options put anything in front of the driver.
inline bool has_filter(const CurveOptions& o) {
  return o.filter.highpass.order > 0 || o.filter.linkwitz.present || o.filter.series.rs_ohm > 0;
}

struct DesignAnalysis {
  LoggedDesign logged;
  // Empty when the design is drawn; otherwise why not, and then none of
  // the figures, curves or findings below are meaningful.
  std::vector<Finding> not_drawn;
  Driver driver;  // the data-sheet driver
  Box box;
  double f3 = 0;      // exact -3 dB frequency, Hz (NaN: never reaches -3 dB)
  double f3_min = 0;  // range of the exact F3 over the spread drivers
  double f3_max = 0;  // (both NaN when the spread is off or no F3 exists)
  Peak peak;
  double fc = 0;   // sealed: FS*sqrt(1+VAS/Vb)
  double qtc = 0;  // sealed: QTS*sqrt(1+VAS/Vb)
  DuctCheck duct;  // vented only
  bool duct_checked = false;  // vented: the logged duct could be checked
  // Vented: the duct's pipe resonance lies below twice the crossover
  // (--corte), where the woofer still plays.
  bool pipe_resonance_audible = false;
  // Vented: the tuning of the logged duct (Helmholtz, with the effective
  // length of `duct`); NaN when the duct could not be checked.
  double fb_duct = 0;
  BoxDimensions dimensions;  // of the gross volume (the build plan's)
  BuildPlan plan;
  std::vector<Finding> findings;  // what a builder should be told, in order
  // Curves on LogAnalysis::frequencies_hz; NaN where a value is not drawn
  // (impedance when QES <= QTS; band edges when the spread is off).
  std::vector<double> db, db_min, db_max, delay_ms, z;

  // At the amplifier's power (CurveOptions::power_w): the sound pressure
  // level at 1 m in half space, always; with the cone area, the peak cone
  // excursion, the peak air speed in the logged ducts (vented) and the most
  // the design can play at each frequency with the limit that sets it.
  std::vector<double> spl_db, x_mm, vel_ms, spl_max_db;
  std::vector<PowerLimit> limit;
  bool limits_known = false;  // the curves above beyond spl_db were worked out
  // The largest excursion and air speed over 10 Hz to 1 kHz and where,
  // for the data-sheet driver and the worst of the spread (NaN: none).
  double x_peak_mm = 0, x_peak_hz = 0, x_spread_mm = 0;
  double vel_peak_ms = 0, vel_peak_hz = 0, vel_spread_ms = 0;
  // The lowest frequency from which on the full power is safe (NaN: not
  // even at 1 kHz).
  double safe_from_hz = 0;
  // The same for the cone alone (Xmax) and the duct's air alone (NaN: not
  // safe up to 1 kHz, or that limit not known).
  double safe_cone_from_hz = 0, safe_duct_from_hz = 0;
  // With the cone area and Xmax: the lowest high-pass cut-off that keeps
  // the cone within Xmax at the amplifier's power.
  SubsonicFilter subsonic;
  // The response to a unit step (with the filter), at LogAnalysis::step_t_ms;
  // empty when not drawn.
  std::vector<double> step;
  QuietDuct quiet_duct;  // vented with the cone area
  DuctFit quiet_duct_fit = DuctFit::none;  // where the quiet duct goes in the box
  // Vented with two or more ducts: what the logged length tunes to and the
  // length of each that gives the logged Fb (the per-duct rule).
  LoggedDuct logged_duct;
  // The front panel drawn (CurveOptions::draw_baffle, or a slot duct).
  BaffleLayout baffle;
  bool baffle_drawn = false;
};

struct LogAnalysis {
  LoggedDriver driver;
  double sensitivity_db = 0;       // 1 W, 1 m, half space (NaN: not known)
  double sensitivity_2v83_db = 0;  // at 2.83 V with --re (NaN otherwise)
  long long designs_in_log = 0;    // every complete design of the log
  std::string selection_note;      // why designs of the log are left out (UTF-8)
  std::string code_utf8;  // the driver code shown, trailing blanks dropped
  CurveOptions options;
  std::vector<double> frequencies_hz;
  std::vector<double> step_t_ms;        // 0 to 100 ms every 0.1 ms
  std::vector<DesignAnalysis> designs;  // in log order
  int cut_short_line = 0;               // copied from the reader
  // --alto-falante: the driver file's name (UTF-8) and its brand and model;
  // empty without one.
  std::string driver_file_utf8;
  std::string driver_file_brand_model;
  MeasuredBox measured;  // --medida; measured.present false without it
  // With a sheet (CurveOptions::sheet_length_mm): the panels of every
  // drawn design and how they lie on the sheets.
  std::vector<SheetPiece> pieces;
  SheetLayout sheets;
  bool sheets_laid = false;
};

// The companion's range (report/frequency_range.h), 100 log-spaced points
// per decade, both ends exact.
std::vector<double> curve_frequencies();

// The step response's samples: 0 to kStepEndMs every kStepMs.
inline constexpr double kStepEndMs = 100.0;
inline constexpr double kStepMs = 0.1;

// A response that rises less than this above its passband is shown as
// having no peak: a Butterworth box's few thousandths of a dB are rounding.
inline constexpr double kPeakShownDb = 0.1;
// A duct's pipe resonance is flagged below this multiple of the crossover.
inline constexpr double kPipeResonanceCrossoverRatio = 2.0;

// Logged figures that differ from the exact ones by more than this
// fraction are flagged.
inline constexpr double kLoggedFigureTolerance = 0.10;

LogAnalysis analyse_log(const DesignLogRead& log, const CurveOptions& options);

inline bool is_vented(const DesignAnalysis& d) { return d.box.kind == BoxKind::vented; }
inline bool is_drawn(const DesignAnalysis& d) { return d.not_drawn.empty(); }
