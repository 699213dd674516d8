// Where the report puts things on the screen, in CSS pixels. The page lays
// its blocks out at these fixed sizes (the page's style sheet uses them),
// so a screenshot of the report at 1:1 can be measured: the browser test
// works out from them where a frequency and a level of the magnitude plot
// lie in the picture.
//
// From the top of the page: the header (driver data and options) and the
// comparison table, whose heights follow the window's width and the text;
// then the legend (its height follows the number of designs), the
// magnitude, group delay and impedance plots, each an SVG of the same size,
// then the cards. Everything starts at kReportPageLeft from the left edge,
// and from the legend's top down the page is laid out at these sizes as
// long as the window is wide enough for a picture at 1:1.
#pragma once

#include <cmath>

#include "analysis/frequency_range.h"

inline constexpr int kReportPageLeft = 20;

// Every plot and the legend are SVG pictures this wide.
inline constexpr int kReportSvgWidth = 960;

// One plot: the picture and the frame of its data area inside it.
inline constexpr int kPlotSvgHeight = 390;
inline constexpr int kPlotFrameLeft = 70;
inline constexpr int kPlotFrameTop = 40;
inline constexpr int kPlotFrameWidth = 860;
inline constexpr int kPlotFrameHeight = 300;

// The frequency axis of every plot: logarithmic, over the companion's range.
inline constexpr double kPlotFrequencyMinHz = kLowestFrequencyHz;
inline constexpr double kPlotFrequencyMaxHz = kHighestFrequencyHz;

// The level axis of the magnitude plot.
inline constexpr double kMagnitudeMinDb = -30;
inline constexpr double kMagnitudeMaxDb = 10;

// The legend: drawn designs two to a row (a colour swatch, then the label),
// or one to a row when a label is too long for half the width, then one
// full row for each line of the notes on the designs that are not drawn.
inline constexpr int kLegendPadding = 8;
inline constexpr int kLegendRowHeight = 22;
inline constexpr int kLegendColumnWidth = kReportSvgWidth / 2;
inline constexpr int kLegendSwatchLeft = 6;
inline constexpr int kLegendSwatchWidth = 36;

// Where an entry's label starts, from its column's left edge, and the room
// it has up to the column's right edge.
inline constexpr int kLegendTextLeft = kLegendSwatchLeft + kLegendSwatchWidth + 8;
inline constexpr int kLegendTextRoom = kLegendColumnWidth - kLegendTextLeft - 6;

constexpr int legend_row_count(int drawn, int note_lines, int columns = 2) {
  return (drawn + columns - 1) / columns + note_lines;
}

constexpr int legend_height(int drawn, int note_lines, int columns = 2) {
  return 2 * kLegendPadding + kLegendRowHeight * legend_row_count(drawn, note_lines, columns);
}

// Top-left corner of drawn design i's swatch box (kLegendSwatchWidth by
// kLegendRowHeight) inside the legend picture.
constexpr int legend_swatch_x(int i, int columns = 2) {
  return kLegendSwatchLeft + (i % columns) * kLegendColumnWidth;
}
constexpr int legend_swatch_y(int i, int columns = 2) {
  return kLegendPadding + (i / columns) * kLegendRowHeight;
}

// Page position of the magnitude plot, given the legend's (the plots are
// only there when at least one design is drawn).
constexpr int magnitude_plot_page_top(int legend_top, int drawn, int not_drawn) {
  return legend_top + legend_height(drawn, not_drawn);
}

// The n-th plot of the page (0 the magnitude, 1 the group delay, 2 the
// impedance, then the power plots in their order) when every plot before it
// is there and no note stands between them.
constexpr int plot_page_top(int legend_top, int drawn, int not_drawn, int n) {
  return magnitude_plot_page_top(legend_top, drawn, not_drawn) + n * kPlotSvgHeight;
}

// Strips under a plot's frequency labels, one per design, coloured by the
// category of each frequency (the maximum-level plot shows there what
// limits it), and one row naming the categories.
inline constexpr int kStripTop = kPlotSvgHeight - 4;
inline constexpr int kStripRowHeight = 12;
inline constexpr int kStripHeight = 8;
inline constexpr int kStripLegendHeight = 26;

constexpr int plot_svg_height(int strips) {
  return strips == 0 ? kPlotSvgHeight
                     : kStripTop + strips * kStripRowHeight + kStripLegendHeight;
}

// Position of frequency f across the frame, from its left edge.
inline double plot_frequency_offset(double f_hz) {
  return kPlotFrameWidth * std::log10(f_hz / kPlotFrequencyMinHz) /
         std::log10(kPlotFrequencyMaxHz / kPlotFrequencyMinHz);
}

// Position of value v down the frame, from its top edge, on an axis from
// lo (bottom) to hi (top).
inline double plot_value_offset(double v, double lo, double hi) {
  return kPlotFrameHeight * (hi - v) / (hi - lo);
}
