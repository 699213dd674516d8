#include "report/plot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "report/number_text.h"
#include "report/plot_layout.h"
#include "report/text_width.h"
#include "report/wording.h"

namespace {

constexpr const char* kMinorGridColour = "#ececec";
constexpr const char* kMajorGridColour = "#c8c8c8";
constexpr const char* kFrameColour = "#555555";
constexpr const char* kMarkColour = "#333333";
constexpr double kCurveWidth = 2.5;

// x of frequency f in the picture; NaN when f is not on the axis.
double frequency_x(double f) {
  if (!(f > 0) || !std::isfinite(f)) return std::nan("");
  const double offset = plot_frequency_offset(f);
  // Grid ends that rounding puts a hair outside still count.
  if (offset < -0.01 || offset > kPlotFrameWidth + 0.01) return std::nan("");
  return kPlotFrameLeft + std::clamp(offset, 0.0, static_cast<double>(kPlotFrameWidth));
}

double value_y(double v, const PlotAxis& axis) {
  return kPlotFrameTop + plot_value_offset(v, axis.lo, axis.hi);
}

// "−" (the minus sign) instead of a hyphen in front of negative labels.
std::string label_text(double v, int decimals) {
  std::string s = fixed_text(v, decimals);
  if (!s.empty() && s[0] == '-') s.replace(0, 1, "\xE2\x88\x92");
  return s;
}

// A "#rrggbb" colour darker than mid grey.
bool is_dark(const std::string& colour) {
  if (colour.size() != 7 || colour[0] != '#') return false;
  const unsigned long v = std::strtoul(colour.c_str() + 1, nullptr, 16);
  return ((v >> 16) & 255) + ((v >> 8) & 255) + (v & 255) < 3 * 128;
}

void flush(std::vector<SvgPoint>& current, std::vector<std::vector<SvgPoint>>& out) {
  if (current.size() >= 2) out.push_back(current);
  current.clear();
}

}  // namespace

std::string strip_pattern_id(int category) { return "hachura-" + std::to_string(category); }

SvgHatch strip_hatch(int category) {
  switch (((category % 3) + 3) % 3) {
    case 0: return SvgHatch::diagonal;
    case 1: return SvgHatch::cross;
    default: return SvgHatch::dots;
  }
}

PlotAxis nice_axis(double lo, double hi) {
  if (!std::isfinite(lo)) lo = 0;
  if (!std::isfinite(hi)) hi = lo + 1;
  if (hi < lo) std::swap(lo, hi);
  if (hi - lo < 1e-9 * std::max(1.0, std::abs(hi))) hi = lo + std::max(1.0, std::abs(lo));
  const double span = hi - lo;
  const double magnitude = std::pow(10.0, std::floor(std::log10(span / 8)));
  PlotAxis axis;
  for (double m : {1.0, 2.0, 5.0, 10.0, 20.0}) {
    axis.step = m * magnitude;
    axis.lo = std::floor(lo / axis.step) * axis.step;
    axis.hi = std::ceil(hi / axis.step) * axis.step;
    if ((axis.hi - axis.lo) / axis.step <= 8 + 1e-9) break;
  }
  axis.decimals = std::max(0, static_cast<int>(-std::floor(std::log10(axis.step) + 1e-9)));
  return axis;
}

std::vector<std::vector<SvgPoint>> curve_segments(const std::vector<double>& frequencies_hz,
                                                  const std::vector<double>& values,
                                                  const PlotAxis& axis) {
  std::vector<std::vector<SvgPoint>> out;
  std::vector<SvgPoint> current;
  const std::size_t n = std::min(frequencies_hz.size(), values.size());
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const double x0 = frequency_x(frequencies_hz[i]);
    const double x1 = frequency_x(frequencies_hz[i + 1]);
    const double v0 = values[i];
    const double v1 = values[i + 1];
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(v0) || !std::isfinite(v1)) {
      flush(current, out);
      continue;
    }
    // The part of the step from v0 to v1 that lies within the axis.
    double t0 = 0, t1 = 1;
    if (v0 == v1) {
      if (v0 < axis.lo || v0 > axis.hi) t0 = 2;
    } else {
      const double ta = (axis.lo - v0) / (v1 - v0);
      const double tb = (axis.hi - v0) / (v1 - v0);
      t0 = std::max(0.0, std::min(ta, tb));
      t1 = std::min(1.0, std::max(ta, tb));
    }
    if (!(t0 <= t1)) {
      flush(current, out);
      continue;
    }
    // Where the step is cut, its value is the edge itself: a steep step
    // (even one from -1e300 to 1e300) still runs from edge to edge.
    const bool rising = v1 > v0;
    auto at = [&](double t, double edge_value) {
      const double v =
          t > 0 && t < 1 ? edge_value : std::clamp(v0 + t * (v1 - v0), axis.lo, axis.hi);
      return SvgPoint{x0 + t * (x1 - x0), value_y(v, axis)};
    };
    if (t0 > 0) flush(current, out);  // comes back in through an edge
    if (current.empty()) current.push_back(at(t0, rising ? axis.lo : axis.hi));
    current.push_back(at(t1, rising ? axis.hi : axis.lo));
    if (t1 < 1) flush(current, out);  // leaves through an edge
  }
  flush(current, out);
  return out;
}

std::vector<std::vector<SvgPoint>> band_polygons(const std::vector<double>& frequencies_hz,
                                                 const std::vector<double>& low,
                                                 const std::vector<double>& high,
                                                 const PlotAxis& axis) {
  std::vector<std::vector<SvgPoint>> out;
  const std::size_t n = std::min({frequencies_hz.size(), low.size(), high.size()});
  std::vector<SvgPoint> top, bottom;
  auto close_run = [&] {
    if (top.size() >= 2) {
      std::vector<SvgPoint> polygon = top;
      polygon.insert(polygon.end(), bottom.rbegin(), bottom.rend());
      out.push_back(std::move(polygon));
    }
    top.clear();
    bottom.clear();
  };
  for (std::size_t i = 0; i < n; ++i) {
    const double x = frequency_x(frequencies_hz[i]);
    if (!std::isfinite(x) || std::isnan(low[i]) || std::isnan(high[i])) {
      close_run();
      continue;
    }
    // Infinite edges are held to the frame like any other value beyond it.
    top.push_back({x, value_y(std::clamp(high[i], axis.lo, axis.hi), axis)});
    bottom.push_back({x, value_y(std::clamp(low[i], axis.lo, axis.hi), axis)});
  }
  close_run();
  return out;
}

namespace {

constexpr double kLabelledHz[] = {10, 20, 50, 100, 200, 500, 1000};

int step_count(const PlotAxis& axis) {
  return static_cast<int>(std::round((axis.hi - axis.lo) / axis.step));
}

// A line at every whole multiple of a decade, the 1-2-5 ones darker; a line
// at every step of the value axis.
void draw_grid(Svg& svg, const PlotAxis& axis) {
  const double left = kPlotFrameLeft, top = kPlotFrameTop;
  const double right = left + kPlotFrameWidth, bottom = top + kPlotFrameHeight;
  const SvgStroke minor{kMinorGridColour, 1, ""};
  const SvgStroke major{kMajorGridColour, 1, ""};
  svg_group_begin(svg, "grade");
  for (double decade = kPlotFrequencyMinHz; decade < kPlotFrequencyMaxHz; decade *= 10)
    for (int k : {3, 4, 6, 7, 8, 9}) {
      const double x = frequency_x(k * decade);
      svg_line(svg, {x, top}, {x, bottom}, minor);
    }
  for (int k = 0; k <= step_count(axis); ++k) {
    const double y = value_y(axis.lo + k * axis.step, axis);
    svg_line(svg, {left, y}, {right, y}, major);
  }
  for (double f : kLabelledHz) {
    const double x = frequency_x(f);
    svg_line(svg, {x, top}, {x, bottom}, major);
  }
  svg_group_end(svg);
}

void draw_axis_labels(Svg& svg, const PlotAxis& axis) {
  const double left = kPlotFrameLeft, bottom = kPlotFrameTop + kPlotFrameHeight;
  SvgTextStyle style;
  style.size = 12;
  style.colour = "#333333";
  style.anchor = SvgAnchor::middle;
  svg_group_begin(svg, "eixo-f");
  for (double f : kLabelledHz)
    svg_text(svg, {frequency_x(f), bottom + 17}, f < 1000 ? fixed_text(f, 0) : "1k", style);
  svg_group_end(svg);
  SvgTextStyle caption = style;
  caption.size = 13;
  svg_group_begin(svg, "eixo-titulo");
  svg_text(svg, {left + kPlotFrameWidth / 2.0, bottom + 38}, frequency_axis_title(), caption);
  svg_group_end(svg);
  style.anchor = SvgAnchor::end;
  for (int k = 0; k <= step_count(axis); ++k) {
    const double v = axis.lo + k * axis.step;
    svg_text(svg, {left - 8, value_y(v, axis) + 4}, label_text(v, axis.decimals), style);
  }
}

bool on_axis(double v, const PlotAxis& axis) { return v >= axis.lo && v <= axis.hi; }

// Each strip is a row of rectangles, one per run of frequencies of one
// category, reaching halfway to the neighbouring frequencies.
void draw_strips(Svg& svg, const Plot& plot) {
  if (plot.strips.empty()) return;
  const std::vector<double>& f = plot.frequencies_hz;
  const double left = kPlotFrameLeft, right = left + kPlotFrameWidth;
  svg_group_begin(svg, "faixas-de-limite");
  // Each category's grey under a hatch of its own, so that the causes are
  // told apart on paper and without colour too.
  std::vector<std::string> fills;
  for (std::size_t c = 0; c < plot.strip_categories.size(); ++c) {
    const std::string id = strip_pattern_id(static_cast<int>(c));
    const std::string& ground = plot.strip_categories[c].colour;
    svg_hatch_pattern(svg, id, strip_hatch(static_cast<int>(c)), ground,
                      is_dark(ground) ? "#ffffff" : "#1a1a1a", 6);
    fills.push_back("url(#" + id + ")");
  }
  for (std::size_t k = 0; k < plot.strips.size(); ++k) {
    const PlotStrip& strip = plot.strips[k];
    const double y = kStripTop + static_cast<double>(k) * kStripRowHeight;
    svg_line(svg, {left - 44, y + kStripHeight / 2.0}, {left - 8, y + kStripHeight / 2.0},
             {strip.style.colour, 3, strip.style.dash});
    const std::size_t n = std::min(f.size(), strip.category.size());
    std::size_t i = 0;
    while (i < n) {
      const int c = strip.category[i];
      std::size_t j = i;
      while (j + 1 < n && strip.category[j + 1] == c) ++j;
      const double x0 = i == 0 ? left : (frequency_x(f[i - 1]) + frequency_x(f[i])) / 2;
      const double x1 = j + 1 == n ? right : (frequency_x(f[j]) + frequency_x(f[j + 1])) / 2;
      if (c >= 0 && c < static_cast<int>(fills.size()) && std::isfinite(x0) &&
          std::isfinite(x1) && x1 > x0)
        svg_rect(svg, {x0, y}, x1 - x0, kStripHeight, fills[c], nullptr);
      i = j + 1;
    }
  }
  svg_group_end(svg);
  svg_group_begin(svg, "faixas-legenda");
  SvgTextStyle text;
  text.size = 12;
  double x = left;
  const double y = kStripTop + static_cast<double>(plot.strips.size()) * kStripRowHeight + 6;
  const SvgStroke swatch_edge{"#555555", 0.8, ""};
  for (std::size_t c = 0; c < plot.strip_categories.size(); ++c) {
    svg_rect(svg, {x, y - 1}, 24, kStripHeight + 4, fills[c], &swatch_edge);
    svg_text(svg, {x + 30, y + 9}, plot.strip_categories[c].label, text);
    x += 220;
  }
  svg_group_end(svg);
}

}  // namespace

std::string plot_svg(const Plot& plot) {
  const double left = kPlotFrameLeft, right = left + kPlotFrameWidth;
  const int height = plot_svg_height(static_cast<int>(plot.strips.size()));
  Svg svg = svg_begin(kReportSvgWidth, height, plot.title);
  svg_rect(svg, {0, 0}, kReportSvgWidth, height, "#ffffff", nullptr);
  SvgTextStyle title_style;
  title_style.size = 15;
  title_style.bold = true;
  svg_group_begin(svg, "titulo");
  svg_text(svg, {left, 22}, plot.title, title_style);
  svg_group_end(svg);

  draw_grid(svg, plot.axis);
  svg_group_begin(svg, "faixas");
  for (const PlotBand& band : plot.bands)
    for (const auto& polygon : band_polygons(plot.frequencies_hz, band.low, band.high, plot.axis))
      svg_polygon(svg, polygon, band.colour, plot.band_opacity);
  svg_group_end(svg);
  const SvgStroke mark_stroke{kMarkColour, 1.2, "6 4"};
  for (const PlotMark& mark : plot.marks) {
    if (!on_axis(mark.value, plot.axis)) continue;
    const double y = value_y(mark.value, plot.axis);
    svg_line(svg, {left, y}, {right, y}, mark_stroke);
  }
  svg_group_begin(svg, "curvas");
  for (const PlotCurve& curve : plot.curves) {
    const SvgStroke stroke{curve.style.colour, kCurveWidth, curve.style.dash};
    for (const auto& segment : curve_segments(plot.frequencies_hz, curve.values, plot.axis))
      svg_polyline(svg, segment, stroke);
  }
  svg_group_end(svg);
  const SvgStroke frame{kFrameColour, 1, ""};
  svg_rect(svg, {left, static_cast<double>(kPlotFrameTop)}, kPlotFrameWidth, kPlotFrameHeight,
           "none", &frame);

  draw_axis_labels(svg, plot.axis);
  SvgTextStyle mark_style;
  mark_style.size = 12;
  mark_style.colour = kMarkColour;
  mark_style.anchor = SvgAnchor::end;
  mark_style.bold = true;
  for (const PlotMark& mark : plot.marks)
    if (on_axis(mark.value, plot.axis))
      svg_text(svg, {right - 6, value_y(mark.value, plot.axis) - 5}, mark.label, mark_style);
  draw_strips(svg, plot);
  return svg_end(svg);
}

LegendLayout legend_layout(const std::vector<LegendEntry>& drawn,
                           const std::vector<std::string>& not_drawn) {
  LegendLayout layout;
  for (const LegendEntry& e : drawn)
    if (text_width(e.text, kLegendTextSize) > kLegendTextRoom) layout.columns = 1;
  for (const std::string& note : not_drawn)
    layout.note_lines.push_back(
        wrap_at_spaces(note, kLegendTextSize, kReportSvgWidth - 2 * kLegendSwatchLeft));
  int lines = 0;
  for (const auto& l : layout.note_lines) lines += static_cast<int>(l.size());
  layout.height = legend_height(static_cast<int>(drawn.size()), lines, layout.columns);
  return layout;
}

std::string legend_svg(const std::vector<LegendEntry>& drawn,
                       const std::vector<std::string>& not_drawn) {
  const int drawn_count = static_cast<int>(drawn.size());
  const LegendLayout layout = legend_layout(drawn, not_drawn);
  const int height = layout.height;
  Svg svg = svg_begin(kReportSvgWidth, height, legend_title());
  svg_rect(svg, {0, 0}, kReportSvgWidth, height, "#ffffff", nullptr);
  SvgTextStyle text_style;
  text_style.size = kLegendTextSize;
  for (int i = 0; i < drawn_count; ++i) {
    const double x = legend_swatch_x(i, layout.columns);
    const double y = legend_swatch_y(i, layout.columns);
    const double mid = y + kLegendRowHeight / 2.0;
    svg_line(svg, {x + 2, mid}, {x + kLegendSwatchWidth - 2, mid},
             {drawn[i].style.colour, 4, drawn[i].style.dash});
    svg_text(svg, {x - kLegendSwatchLeft + kLegendTextLeft, mid + 4.5}, drawn[i].text,
             text_style);
  }
  SvgTextStyle note_style = text_style;
  note_style.colour = "#8b1a1a";
  int row = legend_row_count(drawn_count, 0, layout.columns);
  for (const auto& lines : layout.note_lines)
    for (const std::string& line : lines) {
      const double y = kLegendPadding + row++ * kLegendRowHeight;
      svg_text(svg, {static_cast<double>(kLegendSwatchLeft), y + kLegendRowHeight / 2.0 + 4.5},
               line, note_style);
    }
  SvgStroke border{"#cccccc", 1, ""};
  svg_rect(svg, {0.5, 0.5}, kReportSvgWidth - 1, height - 1, "none", &border);
  return svg_end(svg);
}

std::string strip_legend_html(const Plot& plot) {
  if (plot.strips.empty()) return "";
  std::string out = "<ul class=\"faixas-estreitas\">";
  for (std::size_t c = 0; c < plot.strip_categories.size(); ++c) {
    Svg svg = svg_begin(24, 12, plot.strip_categories[c].label);
    const SvgStroke edge{"#555555", 0.8, ""};
    svg_rect(svg, {0.5, 0.5}, 23, 11, "url(#" + strip_pattern_id(static_cast<int>(c)) + ")", &edge);
    out += "<li>" + svg_end(svg) + xml_escape(plot.strip_categories[c].label) + "</li>";
  }
  return out + "</ul>\n";
}
