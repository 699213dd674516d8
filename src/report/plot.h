// One plot of the report: curves over 10 Hz to 1 kHz on a logarithmic
// frequency axis with a labelled grid, shaded bands and marked levels, as
// an SVG picture laid out by plot_layout.h; and the legend naming the
// designs.
#pragma once

#include <string>
#include <vector>

#include "report/plot_palette.h"
#include "report/svg_writer.h"

// The value axis: from lo (bottom) to hi (top), a labelled grid line every
// step.
struct PlotAxis {
  double lo = 0;
  double hi = 1;
  double step = 1;
  int decimals = 0;  // of the labels
};

// An axis with round limits and a round step (1, 2 or 5 times a power of
// ten, at most 8 steps) that holds lo to hi.
PlotAxis nice_axis(double lo, double hi);

struct PlotCurve {
  std::vector<double> values;  // one per frequency; NaN: not drawn there
  DesignStyle style;
};

// The area between two curves, shaded.
struct PlotBand {
  std::vector<double> low, high;  // one per frequency; NaN: no band there
  std::string colour;
};

// A level marked by a dashed line across the frame and a label at its right.
struct PlotMark {
  double value = 0;
  std::string label;
};

// One design's strip: the category of each frequency (an index into
// Plot::strip_categories; -1: none there).
struct PlotStrip {
  std::vector<int> category;
  DesignStyle style;  // the design's swatch at the strip's left
};

// The strips' categories are told apart by a hatch as well as by their
// colour: category k's pattern (defined once in the plot's picture, and
// used by its strips and by its swatch in the row naming them).
std::string strip_pattern_id(int category);
SvgHatch strip_hatch(int category);

struct StripCategory {
  std::string colour;
  std::string label;  // UTF-8
};

struct Plot {
  std::string title;  // above the frame (UTF-8)
  PlotAxis axis;
  std::vector<double> frequencies_hz;
  std::vector<PlotBand> bands;
  double band_opacity = 0.1;
  std::vector<PlotMark> marks;
  std::vector<PlotCurve> curves;  // drawn in this order, the last on top
  std::vector<PlotStrip> strips;  // under the frame; the picture grows for them
  std::vector<StripCategory> strip_categories;
};

// The polylines that draw `values` over `frequencies_hz`, in the picture's
// coordinates: a value that is not finite (or a frequency off the axis)
// breaks the curve; a stretch beyond the axis is cut where it crosses the
// frame's edge, so every point lies on or inside the frame.
std::vector<std::vector<SvgPoint>> curve_segments(const std::vector<double>& frequencies_hz,
                                                  const std::vector<double>& values,
                                                  const PlotAxis& axis);

// The polygons that shade the band: one for every run of frequencies where
// both edges are numbers, the edges held to the frame.
std::vector<std::vector<SvgPoint>> band_polygons(const std::vector<double>& frequencies_hz,
                                                 const std::vector<double>& low,
                                                 const std::vector<double>& high,
                                                 const PlotAxis& axis);

// The row naming the strips' categories as a list for the page, shown
// where the picture is too small for its own (its swatches use the
// picture's patterns); empty without strips.
std::string strip_legend_html(const Plot& plot);

// The picture: kReportSvgWidth by plot_svg_height(strips). Its title, its
// frequency axis' caption and its strips' row of names are groups of their
// own (classes titulo, eixo-titulo, faixas-legenda) that a narrow page
// leaves out for the text it shows instead.
std::string plot_svg(const Plot& plot);

// The legend: the drawn designs with their swatches, two to a row (one
// when a label would not fit in half the width), then the notes on the
// designs that are not drawn, each wrapped at its spaces.
// kReportSvgWidth by LegendLayout::height.
struct LegendEntry {
  std::string text;  // UTF-8
  DesignStyle style;
};
inline constexpr double kLegendTextSize = 13;
struct LegendLayout {
  int columns = 2;
  std::vector<std::vector<std::string>> note_lines;  // each note's lines
  int height = 0;
};
LegendLayout legend_layout(const std::vector<LegendEntry>& drawn,
                           const std::vector<std::string>& not_drawn);
std::string legend_svg(const std::vector<LegendEntry>& drawn,
                       const std::vector<std::string>& not_drawn);
