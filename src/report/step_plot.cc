#include "report/step_plot.h"

#include <algorithm>
#include <cmath>

#include "report/number_text.h"
#include "report/plot_layout.h"
#include "report/wording.h"

std::string step_plot_svg(const std::string& title, const std::vector<double>& t_ms,
                          const std::vector<StepPlotCurve>& curves) {
  double lo = 0, hi = 1;
  for (const StepPlotCurve& c : curves)
    for (double v : c.values)
      if (std::isfinite(v)) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
  const PlotAxis axis = nice_axis(std::max(lo, -2.0), std::min(hi, 2.0));
  const double t_end = t_ms.empty() ? 1 : std::max(t_ms.back(), 1e-9);
  const double left = kPlotFrameLeft, top = kPlotFrameTop;
  const double w = kPlotFrameWidth, h = kPlotFrameHeight;
  const auto x_of = [&](double t) { return left + w * t / t_end; };
  const auto y_of = [&](double v) {
    const double y = top + h * (axis.hi - v) / (axis.hi - axis.lo);
    return std::clamp(y, top, top + h);
  };
  Svg svg = svg_begin(kReportSvgWidth, kPlotSvgHeight, title);
  svg_group_begin(svg, "titulo");
  svg_text(svg, {left, top - 14}, title, SvgTextStyle{14, SvgAnchor::start, "#222222", true});
  svg_group_end(svg);
  const SvgStroke grid{"#dddddd", 1, ""};
  const SvgTextStyle label{11, SvgAnchor::end, "#444444", false};
  for (double v = axis.lo; v <= axis.hi + 1e-9 * axis.step; v += axis.step) {
    svg_line(svg, {left, y_of(v)}, {left + w, y_of(v)}, grid);
    svg_text(svg, {left - 6, y_of(v) + 4}, fixed_text(v, axis.decimals), label);
  }
  const SvgTextStyle time_label{11, SvgAnchor::middle, "#444444", false};
  for (int k = 0; k <= 10; ++k) {
    const double t = t_end * k / 10;
    svg_line(svg, {x_of(t), top}, {x_of(t), top + h}, grid);
  }
  svg_group_begin(svg, "eixo-f");
  for (int k = 0; k <= 10; ++k) {
    const double t = t_end * k / 10;
    svg_text(svg, {x_of(t), top + h + 16}, short_figure(t, 1), time_label);
  }
  svg_group_end(svg);
  svg_group_begin(svg, "eixo-titulo");
  svg_text(svg, {left + w, top + h + 34}, time_axis_title(), SvgTextStyle{11, SvgAnchor::end, "#444444", false});
  svg_group_end(svg);
  svg_rect(svg, {left, top}, w, h, "none", &grid);
  for (const StepPlotCurve& c : curves) {
    std::vector<SvgPoint> points;
    for (std::size_t i = 0; i < t_ms.size() && i < c.values.size(); ++i) {
      if (!std::isfinite(c.values[i])) {
        svg_polyline(svg, points, {c.style.colour, 1.6, c.style.dash});
        points.clear();
        continue;
      }
      points.push_back({x_of(t_ms[i]), y_of(c.values[i])});
    }
    svg_polyline(svg, points, {c.style.colour, 1.6, c.style.dash});
  }
  return svg_end(svg);
}
