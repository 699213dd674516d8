// The page's section on the built box (--medida): what the fit found, and
// the measured impedance over the model's and the fitted one, in ohms.
#pragma once

#include <string>

#include "analysis/analysis.h"

// The curves' colours: the model as designed, the measurement on top of
// it, the fitted model (dashed); none of them a design's.
inline constexpr const char* kMeasuredModelColour = "#7f7f7f";
inline constexpr const char* kMeasuredColour = "#b30059";
inline constexpr const char* kMeasuredFitColour = "#00a087";

// Empty when there is no measurement.
std::string measured_html(const LogAnalysis& a);
