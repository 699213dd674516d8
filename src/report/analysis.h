// What the companion works out for one design log: for every logged design
// the model's curves on one frequency grid, the driver spread, the exact
// figures and the builder's checks, or the reason it cannot be drawn.
#pragma once

#include <string>
#include <vector>

#include "logread/design_log_reader.h"
#include "model/box_model.h"
#include "model/builder_checks.h"

struct CurveOptions {
  double ql = kDefaultQl;      // box losses of vented boxes; infinity: lossless
  double tolerance_pct = 15;   // driver spread, percent; 0: none
  double wall_mm = 18;         // wall thickness for the outer dimensions
};

struct DesignAnalysis {
  LoggedDesign logged;
  // Empty when the design is drawn; otherwise why not (Portuguese, UTF-8),
  // and then none of the figures or curves below are meaningful.
  std::string problem;
  // Legend text, e.g. "PROJETO 2 — selada, QTC 0.71, Vb 18.5 L" (UTF-8).
  std::string label;
  Driver driver;  // the data-sheet driver
  Box box;
  double f3 = 0;      // exact -3 dB frequency, Hz (NaN: never reaches -3 dB)
  double f3_min = 0;  // range of the exact F3 over the spread drivers
  double f3_max = 0;  // (both NaN when the spread is off or no F3 exists)
  Peak peak;
  double fc = 0;   // sealed: FS*sqrt(1+VAS/Vb)
  double qtc = 0;  // sealed: QTS*sqrt(1+VAS/Vb)
  bool vented = false;
  DuctCheck duct;  // vented only
  bool duct_checked = false;  // vented: the logged duct could be checked
  // Vented: the tuning of the logged duct (Helmholtz, with the effective
  // length of `duct`); NaN when the duct could not be checked.
  double fb_duct = 0;
  BoxDimensions dimensions;
  std::vector<std::string> warnings;  // Portuguese, UTF-8
  // Curves on LogAnalysis::frequencies_hz; NaN where a value is not drawn
  // (impedance when QES <= QTS; band edges when the spread is off).
  std::vector<double> db, db_min, db_max, delay_ms, z;
};

struct LogAnalysis {
  LoggedDriver driver;
  std::string code_utf8;  // the driver code shown, trailing blanks dropped
  CurveOptions options;
  std::vector<double> frequencies_hz;
  std::vector<DesignAnalysis> designs;  // in log order
  int cut_short_line = 0;               // copied from the reader
};

// 10 Hz to 1 kHz, 100 log-spaced points per decade, both ends exact.
std::vector<double> curve_frequencies();

// Logged figures that differ from the exact ones by more than this
// fraction are flagged.
inline constexpr double kLoggedFigureTolerance = 0.10;

LogAnalysis analyse_log(const DesignLogRead& log, const CurveOptions& options);
