// The page's section on the built box (--medida): what the fit found, and
// the measured impedance over the model's and the fitted one, in ohms.
#pragma once

#include <string>

#include "report/analysis.h"

// Empty when there is no measurement.
std::string measured_html(const LogAnalysis& a);
