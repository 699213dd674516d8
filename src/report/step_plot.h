// The step response plot: every drawn design's response to a unit step
// (with the filter in front of it) over 0 to 100 ms on a linear time axis,
// normalised to the passband gain; the same size and frame as the
// frequency plots, after them on the page.
#pragma once

#include <string>
#include <vector>

#include "report/plot.h"

struct StepPlotCurve {
  std::vector<double> values;  // one per time; NaN: not drawn there
  DesignStyle style;
};

// The SVG picture; `t_ms` rises from 0.
std::string step_plot_svg(const std::string& title, const std::vector<double>& t_ms,
                          const std::vector<StepPlotCurve>& curves);
