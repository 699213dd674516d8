// The built box against its measured impedance (--medida): the measurement
// read, the design it is measured against, the fit and what it says, and
// the curves the page overlays on the model's.
#pragma once

#include <string>
#include <vector>

#include "analysis/curve_options.h"
#include "datafile/impedance_file.h"
#include "logread/design_log_reader.h"
#include "model/box_model.h"
#include "model/finite.h"
#include "model/impedance_fit.h"

struct MeasuredBox {
  bool present = false;      // a measurement was given and fitted
  std::string file_utf8;     // the measurement's name as shown
  int design = 0;            // the design's number in the log
  bool vented = false;
  VentedFit vented_fit;      // vented
  SealedFit sealed_fit;      // sealed
  // The design's own figures beside the measured ones.
  double design_fb_hz = kNaN;    // vented
  double design_fc_hz = kNaN;    // sealed
  double design_qtc = kNaN;      // sealed
  double design_vb_litres = kNaN;
  double built_length_cm = kNaN;  // vented: the duct as built
  // On the analysis' frequencies, in ohms: the measurement (interpolated
  // on a log scale, NaN outside its range) and the fitted model's impedance.
  std::vector<double> measured_ohm, fitted_ohm;
};

// Fits the box of design `g` (its data-sheet driver and box as the
// analysis has them) to the measurement; `options.driver.re_ohm` must be
// known. The status of the fit says whether it could be made
// (FitStatus::ok).
FitStatus measure_box(const LoggedDesign& g, const Driver& driver, const Box& box,
                      const CurveOptions& options, const std::vector<double>& frequencies_hz,
                      const ImpedanceMeasurement& m, MeasuredBox& out);
