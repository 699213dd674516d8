// The report in a real browser. calcaixa runs a scripted session (driver
// WOOF8: sealed boxes for QTC 0.5, 0.707 and 1.1, vented boxes at the
// suggested volume and at twice it), calcaixa-curvas reports its log, and
// Debian's headless Chromium takes a screenshot of the page at 1:1. The
// page lays its plots out at the fixed positions of report/plot_layout.h,
// so the picture can be measured: the grid lines stand where the frequency
// axis says, the QTC 0.707 curve crosses the -3 dB line at the box's
// resonance fc = FS * QTC / QTS, and every design's colour is in the
// magnitude plot and in its legend swatch.
//
// The header and the comparison table above the legend take the height
// their text needs, so the legend's top is found in the picture (its
// frame) and the plots are measured from there.
//
// The same page at 360 and 600 px wide must fit the window, and printed
// on A4 (Chromium's print to PDF, read back with poppler's pdftotext) no
// design's card may be split between pages and every page with a plot must
// name the designs drawn on it.
//
// With CALCAIXA_REPORT_SCREENSHOT naming a PNG file, the screenshot (its
// blank bottom cut off) is also written there: that is how the README's
// picture is made. With CALCAIXA_REPORT_SCREENSHOT_DIR naming a folder,
// report-360px.png, report-600px.png and report-a4.png are written there.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model/power_limits.h"
#include "report/plot_layout.h"
#include "report/plot_palette.h"
#include "report/measured_html.h"
#include "reference_woofer.h"
#include "test_process.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kChromium = "/usr/bin/chromium";
// Wide enough for the page at 1:1, tall enough for the whole report of
// five designs.
constexpr int kWindowWidth = 1000;
constexpr int kWindowHeight = 8000;

// What the companion is told of the driver and the amplifier.
constexpr double kXmaxMm = 6;
constexpr double kSpeedLimit = 17;  // the default

// The session's driver and its designs (tests/data/curvas/five_designs.keys).
constexpr double kFs = reference::woof8.fs_hz;
constexpr double kQts = reference::woof8.qts;
constexpr double kButterworthQtc = 0.707;  // the second design
constexpr int kDesignCount = 5;

// "file://" and the path with every byte but the unreserved ones escaped.
std::string FileUrl(const fs::path& path) {
  std::string url = "file://";
  for (unsigned char c : path.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      const char* hex = "0123456789ABCDEF";
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}

struct Image {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;  // row by row, 3 bytes a pixel
};

bool ReadPng(const fs::path& path, Image& image, std::string& error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    error = png.message;
    return false;
  }
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
    error = png.message;
    png_image_free(&png);
    return false;
  }
  return true;
}

// The image down to its last row that is not all white.
bool WritePngTrimmed(const fs::path& path, const Image& image) {
  int rows = image.height;
  auto blank_row = [&](int y) {
    const unsigned char* p = &image.rgb[static_cast<std::size_t>(y) * image.width * 3];
    for (int i = 0; i < image.width * 3; ++i)
      if (p[i] != 255) return false;
    return true;
  };
  while (rows > 1 && blank_row(rows - 1)) --rows;
  rows = std::min(image.height, rows + 16);
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(rows);
  png.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr) != 0;
}

struct Rgb {
  int r = 0, g = 0, b = 0;
};

Rgb ParseColour(const std::string& hex) {
  const auto v = std::strtoul(hex.c_str() + 1, nullptr, 16);
  return {static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255),
          static_cast<int>(v & 255)};
}

Rgb PixelAt(const Image& image, int x, int y) {
  const unsigned char* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
  return {p[0], p[1], p[2]};
}

// A pixel of that colour, allowing for the browser's smoothing of edges
// (the middle of a line 2.5 px wide keeps its colour).
constexpr int kColourTolerance = 12;
bool Matches(Rgb p, Rgb c) {
  return std::abs(p.r - c.r) <= kColourTolerance && std::abs(p.g - c.g) <= kColourTolerance &&
         std::abs(p.b - c.b) <= kColourTolerance;
}

// Pixels of colour c in the rectangle [x0, x1) x [y0, y1).
int CountColour(const Image& image, Rgb c, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x)
      if (Matches(PixelAt(image, x, y), c)) ++n;
  return n;
}

int Lightness(Rgb p) { return p.r + p.g + p.b; }

// Grey and darker than the page: grid lines, the frame, the -3 dB line.
bool IsGreyInk(Rgb p, int darker_than) {
  return p.r < darker_than && std::abs(p.r - p.g) <= 6 && std::abs(p.g - p.b) <= 6;
}

// The value axis of the plot titled `title`, from its block's attributes.
bool PlotAxisOf(const std::string& html, const std::string& title, double& lo, double& hi) {
  const std::size_t at = html.find("aria-label=\"" + title);
  if (at == std::string::npos) return false;
  const std::size_t block = html.rfind("data-eixo-min=\"", at);
  if (block == std::string::npos) return false;
  const char* p = html.c_str() + block + std::strlen("data-eixo-min=\"");
  lo = std::strtod(p, nullptr);
  const std::size_t max_at = html.find("data-eixo-max=\"", block);
  if (max_at == std::string::npos || max_at > at) return false;
  hi = std::strtod(html.c_str() + max_at + std::strlen("data-eixo-max=\""), nullptr);
  return hi > lo;
}

// Grey dashes across the left three quarters of a frame at page row y (a
// thin line may be smoothed over that row and the next): the count of
// columns where either row is grey ink.
int DashPixels(const Image& image, int left, int y) {
  int n = 0;
  for (int x = left + 2; x < left + kPlotFrameWidth * 3 / 4; ++x)
    n += IsGreyInk(PixelAt(image, x, y), 200) || IsGreyInk(PixelAt(image, x, y + 1), 200);
  return n;
}

// The scripted session's report in `dir` (the five designs, with the cone
// area, Xmax, Pe and 50 W), or empty with a failure recorded.
fs::path MakeReport(const fs::path& dir) {
  const fs::path keys = fs::path(CALCAIXA_TESTDATA) / "curvas" / "five_designs.keys";
  const Outcome session = RunProgram({.argv = {CALCAIXA_BINARY},
                                      .dir = dir,
                                      .input = keys,
                                      .timeout = std::chrono::seconds(20)});
  EXPECT_TRUE(session.exited) << session.failure;
  EXPECT_EQ(session.status, 0) << session.err;
  const std::string log_name = "WOOF8     .rtf";
  if (!fs::exists(dir / log_name)) {
    ADD_FAILURE() << "no log";
    return {};
  }
  const Outcome curvas = RunProgram({.argv = {CALCAIXA_CURVAS_BINARY, "--sd", "220", "--xmax", "6",
                                              "--pe", "100", "--potencia", "50", log_name},
                                     .dir = dir,
                                     .timeout = std::chrono::seconds(30)});
  EXPECT_TRUE(curvas.exited) << curvas.failure;
  EXPECT_EQ(curvas.status, 0) << curvas.err;
  const fs::path report = dir / "WOOF8     .html";
  if (!fs::exists(report)) {
    ADD_FAILURE() << "no report";
    return {};
  }
  return report;
}

// Headless Chromium on `page` with `what` (a --screenshot= or
// --print-to-pdf= argument and its window), true when it ran cleanly.
bool RunChromium(const fs::path& dir, const fs::path& page, const std::vector<std::string>& what) {
  std::vector<std::string> argv = {kChromium, "--headless", "--no-sandbox", "--disable-gpu",
                                   "--disable-quic", "--no-first-run",
                                   "--disable-background-networking", "--disable-component-update",
                                   "--disable-sync",
                                   "--user-data-dir=" + (dir / "profile").string(),
                                   "--hide-scrollbars", "--force-device-scale-factor=1"};
  argv.insert(argv.end(), what.begin(), what.end());
  argv.push_back(FileUrl(page));
  const Outcome browser =
      RunProgram({.argv = argv, .dir = dir, .timeout = std::chrono::seconds(90)});
  EXPECT_TRUE(browser.exited) << browser.failure;
  EXPECT_EQ(browser.status, 0) << browser.err;
  return browser.exited && browser.status == 0;
}

bool Screenshot(const fs::path& dir, const fs::path& page, int width, int height,
                const fs::path& shot) {
  return RunChromium(dir, page,
                     {"--window-size=" + std::to_string(width) + "," + std::to_string(height),
                      "--screenshot=" + shot.string()});
}

// The top row of the legend: the first row where its frame (1 px of
// #cccccc, kReportSvgWidth wide from kReportPageLeft) runs across and down
// both sides to its bottom edge; -1 when there is none.
int LegendTop(const Image& image, int height) {
  const Rgb frame{204, 204, 204};
  const int left = kReportPageLeft, right = kReportPageLeft + kReportSvgWidth - 1;
  auto across = [&](int y) {
    for (int x = left; x <= right; x += 4)
      if (!Matches(PixelAt(image, x, y), frame)) return false;
    return true;
  };
  for (int y = 0; y + height <= image.height; ++y) {
    if (!across(y) || !across(y + height - 1)) continue;
    bool sides = true;
    for (int k = 0; k < height && sides; ++k)
      sides = Matches(PixelAt(image, left, y + k), frame) &&
              Matches(PixelAt(image, right, y + k), frame);
    if (sides) return y;
  }
  return -1;
}

TEST(ReportBrowserSlow, PlotsStandWhereTheAxesSay) {
  if (!fs::exists(kChromium)) {
    GTEST_SKIP() << kChromium << " is missing: the report cannot be checked in a browser "
                 << "(install Debian's chromium package, as .ci/run does)";
  }
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  const fs::path report = MakeReport(dir.path);
  ASSERT_FALSE(report.empty());

  const fs::path shot = dir.path / "report.png";
  ASSERT_TRUE(Screenshot(dir.path, report, kWindowWidth, kWindowHeight, shot));
  Image image;
  std::string error;
  ASSERT_TRUE(ReadPng(shot, image, error)) << error;
  ASSERT_EQ(image.width, kWindowWidth);
  ASSERT_EQ(image.height, kWindowHeight);
  if (const char* keep = std::getenv("CALCAIXA_REPORT_SCREENSHOT")) {
    EXPECT_TRUE(WritePngTrimmed(keep, image)) << keep;
  }

  // Page positions of the legend and of the magnitude plot's frame.
  const int legend_top = LegendTop(image, legend_height(kDesignCount, 0));
  ASSERT_GT(legend_top, 0) << "no legend frame in the picture";
  const int plot_top = magnitude_plot_page_top(legend_top, kDesignCount, 0);
  const double left = kReportPageLeft + kPlotFrameLeft;
  const double top = plot_top + kPlotFrameTop;
  const double bottom = top + kPlotFrameHeight;
  auto x_of = [&](double f) { return left + plot_frequency_offset(f); };
  auto y_of = [&](double db) {
    return top + plot_value_offset(db, kMagnitudeMinDb, kMagnitudeMaxDb);
  };

  // The labelled grid lines of the frequency axis are where the axis puts
  // their frequencies: down most of the frame, the pixels within a pixel of
  // that x are darker than those 4 px to either side (the shaded bands
  // tint the line but keep it darker than its surroundings).
  for (double f : {20.0, 50.0, 100.0, 200.0, 500.0}) {
    const int x = static_cast<int>(std::floor(x_of(f)));
    int line_rows = 0;
    for (int y = static_cast<int>(top) + 2; y < static_cast<int>(bottom) - 2; ++y) {
      int darkest = 3 * 255;
      for (int dx = -1; dx <= 1; ++dx)
        darkest = std::min(darkest, Lightness(PixelAt(image, x + dx, y)));
      const int around =
          std::min(Lightness(PixelAt(image, x - 4, y)), Lightness(PixelAt(image, x + 4, y)));
      line_rows += darkest + 30 < around;
    }
    EXPECT_GT(line_rows, kPlotFrameHeight * 6 / 10) << "grid line of " << f << " Hz at x " << x;
  }
  // The dashed -3 dB line is where the level axis puts -3 dB: dark dashes
  // along its row at the left of the frame, where every curve is far below.
  const int row = static_cast<int>(std::floor(y_of(-3)));
  int dash_pixels = 0;
  for (int x = static_cast<int>(left) + 2; x < static_cast<int>(left) + 102; ++x)
    dash_pixels += IsGreyInk(PixelAt(image, x, row), 140);
  EXPECT_GT(dash_pixels, 40) << "the -3 dB line in row " << row;

  // The QTC 0.707 design is the second one: its curve crosses the -3 dB
  // line where the frequency axis reads fc. The curve's middle in each row
  // around the line (the mean x of its pixels there), fitted with a straight
  // line, gives where it crosses.
  const Rgb butterworth = ParseColour(design_style(1).colour);
  const double fc = kFs * kButterworthQtc / kQts;
  const double want_x = x_of(fc);
  const double line_y = y_of(-3);
  std::vector<std::pair<double, double>> middles;  // (y, x) of pixel centres
  for (int y = row - 5; y <= row + 5; ++y) {
    double sum = 0;
    int n = 0;
    for (int x = static_cast<int>(want_x) - 20; x <= static_cast<int>(want_x) + 20; ++x)
      if (Matches(PixelAt(image, x, y), butterworth)) {
        sum += x + 0.5;
        ++n;
      }
    if (n > 0) middles.push_back({y + 0.5, sum / n});
  }
  ASSERT_GE(middles.size(), 5u) << "the QTC 0.707 curve is not near (" << want_x << ", " << line_y
                                << ")";
  double my = 0, mx = 0;
  for (const auto& [y, x] : middles) {
    my += y / middles.size();
    mx += x / middles.size();
  }
  double syy = 0, sxy = 0;
  for (const auto& [y, x] : middles) {
    syy += (y - my) * (y - my);
    sxy += (y - my) * (x - mx);
  }
  const double crossing_x = mx + sxy / syy * (line_y - my);
  EXPECT_NEAR(crossing_x, want_x, 2.0) << "fc " << fc << " Hz";

  // Every design's colour is in the magnitude plot and in its legend swatch.
  for (int i = 0; i < kDesignCount; ++i) {
    const Rgb colour = ParseColour(design_style(i).colour);
    EXPECT_GE(CountColour(image, colour, static_cast<int>(left), static_cast<int>(top),
                          static_cast<int>(left) + kPlotFrameWidth, static_cast<int>(bottom)),
              30)
        << "design " << i + 1 << " in the magnitude plot";
    const int sx = kReportPageLeft + legend_swatch_x(i);
    const int sy = legend_top + legend_swatch_y(i);
    EXPECT_GE(CountColour(image, colour, sx, sy, sx + kLegendSwatchWidth, sy + kLegendRowHeight),
              20)
        << "design " << i + 1 << " in the legend";
  }

  // The power plots follow the impedance plot, in order: the level at
  // 50 W, the cone excursion, the air speed in the ducts, the maximum level
  // with the strips of what limits it. Each holds its designs' colours (the
  // air speed only the two vented boxes').
  const std::string html = ReadFile(report);
  struct PowerPlot {
    int n;              // its place among the page's plots
    const char* title;  // the start of its accessible name
    int first_design;   // the designs drawn in it
  };
  const PowerPlot plots[] = {{3, "Nível de pressão sonora a 50", 0},
                             {4, "Excursão do cone a 50", 0},
                             {5, "Velocidade do ar no duto a 50", 3},
                             {6, "Nível máximo", 0}};
  for (const PowerPlot& p : plots) {
    SCOPED_TRACE(p.title);
    ASSERT_NE(html.find(std::string("aria-label=\"") + p.title), std::string::npos);
    const int frame_top = plot_page_top(legend_top, kDesignCount, 0, p.n) + kPlotFrameTop;
    for (int i = 0; i < kDesignCount; ++i) {
      const int count = CountColour(image, ParseColour(design_style(i).colour),
                                    static_cast<int>(left), frame_top,
                                    static_cast<int>(left) + kPlotFrameWidth,
                                    frame_top + kPlotFrameHeight);
      if (i >= p.first_design)
        EXPECT_GE(count, 30) << "design " << i + 1;
      else
        EXPECT_EQ(count, 0) << "design " << i + 1;
    }
  }
  // The Xmax and speed-limit lines stand where their plots' axes put 6 mm
  // and 17 m/s: dashes along that row, and not 4 px above or below it.
  struct Limit {
    int n;
    const char* title;
    double value;
  };
  for (const Limit& l : {Limit{4, "Excursão do cone a 50", kXmaxMm},
                         Limit{5, "Velocidade do ar no duto a 50", kSpeedLimit}}) {
    SCOPED_TRACE(l.title);
    double lo = 0, hi = 0;
    ASSERT_TRUE(PlotAxisOf(html, l.title, lo, hi));
    ASSERT_GT(l.value, lo);
    ASSERT_LT(l.value, hi);
    const double y = plot_page_top(legend_top, kDesignCount, 0, l.n) + kPlotFrameTop +
                     plot_value_offset(l.value, lo, hi);
    const int line_row = static_cast<int>(std::floor(y));
    EXPECT_GT(DashPixels(image, static_cast<int>(left), line_row), 150) << "row " << line_row;
    for (int off : {-4, 4})
      EXPECT_LT(DashPixels(image, static_cast<int>(left), line_row + off), 40) << "row " << line_row + off;
  }
  // Under the maximum level the strips: the excursion's colour (the limit
  // at low frequency) and the thermal rating's (above) in the first strip.
  const int strip_top = plot_page_top(legend_top, kDesignCount, 0, 6) + kStripTop;
  EXPECT_GE(CountColour(image, ParseColour(limit_strip_colour(PowerLimit::excursion)),
                        static_cast<int>(left), strip_top,
                        static_cast<int>(left) + kPlotFrameWidth, strip_top + kStripHeight),
            100);
  EXPECT_GE(CountColour(image, ParseColour(limit_strip_colour(PowerLimit::thermal)),
                        static_cast<int>(left), strip_top,
                        static_cast<int>(left) + kPlotFrameWidth, strip_top + kStripHeight),
            100);
}

// A document wider than the window shows nothing of the excess in a
// screenshot: the window cuts it off. So the page is shown with an outline
// round every element inside <main> (an outline takes no room, so the
// layout is the report's own), and the page's side padding leaves the
// window's rightmost columns to the background: any box or text reaching
// past the window's right edge paints into them. A table that scrolls
// inside its card is cut at the card, as it should be.
constexpr const char* kOutlines =
    "<style>main * { outline: 1px solid #ff00ff !important; outline-offset: 0 !important; }"
    "</style>\n</head>";
constexpr int kRightEdgeColumns = 6;  // under the page's narrowest padding

TEST(ReportBrowserSlow, NothingIsWiderThanANarrowWindow) {
  if (!fs::exists(kChromium)) GTEST_SKIP() << kChromium << " is missing";
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  const fs::path report = MakeReport(dir.path);
  ASSERT_FALSE(report.empty());
  std::string html = ReadFile(report);
  const std::size_t head_end = html.find("</head>");
  ASSERT_NE(head_end, std::string::npos);
  html.replace(head_end, 7, kOutlines);
  const fs::path outlined = dir.path / "outlined.html";
  WriteFile(outlined, html);
  const char* keep = std::getenv("CALCAIXA_REPORT_SCREENSHOT_DIR");

  constexpr int kTall = 16000;  // the whole page at 360 px
  const Rgb magenta{255, 0, 255};
  for (int width : {360, 600}) {
    SCOPED_TRACE(width);
    const fs::path shot = dir.path / ("narrow" + std::to_string(width) + ".png");
    ASSERT_TRUE(Screenshot(dir.path, outlined, width, kTall, shot));
    Image image;
    std::string error;
    ASSERT_TRUE(ReadPng(shot, image, error)) << error;
    ASSERT_EQ(image.width, width);
    // The whole page is in the picture: its last rows are blank.
    EXPECT_EQ(CountColour(image, magenta, 0, kTall - 200, width, kTall), 0) << "page cut off";
    // The outlines are drawn, up to a few pixels from the right edge...
    const int edge = width - kRightEdgeColumns;
    EXPECT_GT(CountColour(image, magenta, edge - 8, 0, edge, kTall), 1000);
    // ...and nothing at all stands in the columns beyond.
    int ink = 0, first_row = -1;
    for (int y = 0; y < image.height; ++y)
      for (int x = edge; x < width; ++x) {
        const Rgb p = PixelAt(image, x, y);
        if (p.r != 255 || p.g != 255 || p.b != 255) {
          ++ink;
          if (first_row < 0) first_row = y;
        }
      }
    EXPECT_EQ(ink, 0) << "something reaches the right edge, first in row " << first_row;
    if (keep) {
      const fs::path plain = dir.path / ("plain" + std::to_string(width) + ".png");
      ASSERT_TRUE(Screenshot(dir.path, report, width, kTall, plain));
      Image picture;
      ASSERT_TRUE(ReadPng(plain, picture, error)) << error;
      const fs::path out = fs::path(keep) / ("report-" + std::to_string(width) + "px.png");
      EXPECT_TRUE(WritePngTrimmed(out, picture)) << out;
    }
  }
}

// The text of each page of a PDF, from poppler's pdftotext (pages end in a
// form feed).
std::vector<std::string> PdfPages(const fs::path& dir, const fs::path& pdf) {
  const fs::path text = dir / "pages.txt";
  const Outcome run = RunProgram({.argv = {"/usr/bin/pdftotext", pdf.string(), text.string()},
                                  .dir = dir,
                                  .timeout = std::chrono::seconds(30)});
  EXPECT_TRUE(run.exited && run.status == 0) << run.err;
  std::vector<std::string> pages;
  std::string all = ReadFile(text), page;
  for (char c : all) {
    if (c == '\f') {
      pages.push_back(page);
      page.clear();
    } else {
      page += c;
    }
  }
  return pages;
}

// Every number of attribute `name` (xMin="...") in pdftotext's -bbox page.
std::vector<double> BoxValues(const std::string& html, const std::string& name) {
  std::vector<double> out;
  const std::string key = " " + name + "=\"";
  for (std::size_t at = html.find(key); at != std::string::npos; at = html.find(key, at + 1))
    out.push_back(std::strtod(html.c_str() + at + key.size(), nullptr));
  return out;
}

TEST(ReportBrowserSlow, PrintsOnA4WithoutSplittingACard) {
  if (!fs::exists(kChromium)) GTEST_SKIP() << kChromium << " is missing";
  if (!fs::exists("/usr/bin/pdftotext"))
    GTEST_SKIP() << "pdftotext is missing (Debian's poppler-utils, as .ci/run installs)";
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  const fs::path report = MakeReport(dir.path);
  ASSERT_FALSE(report.empty());
  const fs::path pdf = dir.path / "report.pdf";
  ASSERT_TRUE(RunChromium(dir.path, report,
                          {"--no-pdf-header-footer", "--print-to-pdf=" + pdf.string()}));
  const std::vector<std::string> pages = PdfPages(dir.path, pdf);
  ASSERT_GE(pages.size(), 2u);

  // A4 portrait, and every word inside the page's 12 mm margins.
  const fs::path boxes = dir.path / "boxes.html";
  const Outcome run =
      RunProgram({.argv = {"/usr/bin/pdftotext", "-bbox", pdf.string(), boxes.string()},
                  .dir = dir.path,
                  .timeout = std::chrono::seconds(30)});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  const std::string box_text = ReadFile(boxes);
  const double a4_width = 595.28, a4_height = 841.89, margin = 12 / 25.4 * 72;
  for (double w : BoxValues(box_text, "width")) EXPECT_NEAR(w, a4_width, 1);
  for (double h : BoxValues(box_text, "height")) EXPECT_NEAR(h, a4_height, 1);
  for (double x : BoxValues(box_text, "xMin")) EXPECT_GE(x, margin - 1);
  for (double x : BoxValues(box_text, "xMax")) EXPECT_LE(x, a4_width - margin + 1);
  for (double y : BoxValues(box_text, "yMin")) EXPECT_GE(y, margin - 1);
  for (double y : BoxValues(box_text, "yMax")) EXPECT_LE(y, a4_height - margin + 1);

  // The cards follow the heading "Projetos" in log order, each headed by
  // its legend text ("PROJETO 2 — selada, ..."), the footer after the last:
  // each card's text, from its heading up to the next, is on one page.
  std::string all;
  for (const std::string& p : pages) all += p + '\f';
  std::size_t cards = all.find("Projetos\n");
  while (cards != std::string::npos && cards > 0 && all[cards - 1] != '\n' && all[cards - 1] != '\f')
    cards = all.find("Projetos\n", cards + 1);
  ASSERT_NE(cards, std::string::npos);
  std::vector<std::size_t> starts;
  for (int i = 1; i <= kDesignCount; ++i) {
    const std::size_t at = all.find("PROJETO " + std::to_string(i) + " —", cards);
    ASSERT_NE(at, std::string::npos) << "card " << i;
    starts.push_back(at);
  }
  const std::size_t footer = all.find("Feito por calcaixa-curvas", cards);
  ASSERT_NE(footer, std::string::npos);
  starts.push_back(footer);
  for (int i = 0; i < kDesignCount; ++i) {
    std::string card = all.substr(starts[i], starts[i + 1] - starts[i]);
    while (!card.empty() && std::isspace(static_cast<unsigned char>(card.back()))) card.pop_back();
    EXPECT_EQ(card.find('\f'), std::string::npos) << "card " << i + 1 << " split:\n" << card;
    EXPECT_NE(card.find("Linha no registro"), std::string::npos) << "card " << i + 1;
  }

  // Each page with a plot names the designs drawn on it: the two vented
  // boxes are in every plot, all five in the magnitude plot.
  int plot_pages = 0;
  for (std::size_t k = 0; k < pages.size(); ++k) {
    const std::string& p = pages[k];
    if (p.find("Frequência (Hz)") == std::string::npos) continue;
    ++plot_pages;
    const int first = p.find("Resposta em frequência") != std::string::npos ? 1 : 4;
    for (int i = first; i <= kDesignCount; ++i)
      EXPECT_NE(p.find("PROJETO " + std::to_string(i) + " —"), std::string::npos)
          << "page " << k + 1 << " without design " << i;
  }
  EXPECT_GE(plot_pages, 2);
  std::printf("A4 print: %zu pages, %d with plots\n", pages.size(), plot_pages);

  if (const char* keep = std::getenv("CALCAIXA_REPORT_SCREENSHOT_DIR")) {
    const fs::path stem = dir.path / "page";
    const Outcome png = RunProgram({.argv = {"/usr/bin/pdftoppm", "-png", "-r", "80", "-f", "1",
                                             "-l", "1", "-singlefile", pdf.string(), stem.string()},
                                    .dir = dir.path,
                                    .timeout = std::chrono::seconds(30)});
    EXPECT_TRUE(png.exited && png.status == 0) << png.err;
    std::error_code ec;
    fs::copy_file(stem.string() + ".png", fs::path(keep) / "report-a4.png",
                  fs::copy_options::overwrite_existing, ec);
    EXPECT_FALSE(ec) << ec.message();
  }
}

// The rectangle [x0, x1) x [y0, y1) of the image, clipped to it, as a PNG.
bool WritePngRegion(const fs::path& path, const Image& image, int x0, int y0, int x1, int y1) {
  x0 = std::max(0, x0), y0 = std::max(0, y0);
  x1 = std::min(image.width, x1), y1 = std::min(image.height, y1);
  if (x1 <= x0 || y1 <= y0) return false;
  std::vector<unsigned char> rgb;
  for (int y = y0; y < y1; ++y) {
    const unsigned char* row = &image.rgb[(static_cast<std::size_t>(y) * image.width + x0) * 3];
    rgb.insert(rgb.end(), row, row + (x1 - x0) * 3);
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(x1 - x0);
  png.height = static_cast<png_uint_32>(y1 - y0);
  png.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

// Where colour c fills a drawing in rows [y0, y1): the rows holding at
// least `per_row` pixels of it (a tint of a plot's band holds far fewer),
// their bounding box and how many such pixels there are.
struct Patch {
  int count = 0, x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
Patch PatchOf(const Image& image, Rgb c, int y0, int y1, int per_row) {
  Patch p;
  for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y) {
    int n = 0, first = image.width, last = -1;
    for (int x = 0; x < image.width; ++x)
      if (Matches(PixelAt(image, x, y), c)) {
        ++n;
        first = std::min(first, x);
        last = x;
      }
    if (n < per_row) continue;
    p.count += n;
    p.x0 = std::min(p.x0, first), p.x1 = std::max(p.x1, last + 1);
    p.y0 = std::min(p.y0, y), p.y1 = std::max(p.y1, y + 1);
  }
  return p;
}

// The README's woofer built as drawn: each design's baffle and the sheet
// are on the page, to be seen. With CALCAIXA_BUILD_SCREENSHOTS naming a
// directory, a baffle and the sheet are cut out of the screenshot into
// baffle.png and sheet.png there (the README's pictures).
TEST(ReportBrowserSlow, TheBafflesAndTheSheetAreDrawnAndVisible) {
  if (!fs::exists(kChromium)) GTEST_SKIP() << kChromium << " is missing";
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  const Outcome session =
      RunProgram({.argv = {CALCAIXA_BINARY},
                  .dir = dir.path,
                  .input_bytes = reference::wf200_readme_session,
                  .timeout = std::chrono::seconds(20)});
  ASSERT_EQ(session.status, 0) << session.err;
  const Outcome curvas = RunProgram(
      {.argv = {CALCAIXA_CURVAS_BINARY, "--sd", "220", "--profundidade", "30", "--duto", "fenda",
                "--recorte", "185", "--chapa", "2750x1830", "--csv-cortes", "cortes.csv",
                "WF200     .rtf"},
       .dir = dir.path,
       .timeout = std::chrono::seconds(30)});
  ASSERT_EQ(curvas.status, 0) << curvas.err;
  const fs::path shot = dir.path / "report.png";
  ASSERT_TRUE(Screenshot(dir.path, dir.path / "WF200     .html", kWindowWidth, kWindowHeight, shot));
  Image image;
  std::string error;
  ASSERT_TRUE(ReadPng(shot, image, error)) << error;
  // The drawings come after the plots, whose bands may hold a tint like
  // theirs: the first row of wood (#ecd9b4) is the top of the baffles. The
  // sheet's ground (#cfe0c8) below shows between and around its pieces
  // (a row across the first shelf holds only a few of its pixels). The wood above it is the baffles: 22 x 33 cm
  // and 30 x 47 cm, drawn up to 380 px high.
  const int drawings = PatchOf(image, ParseColour("#ecd9b4"), 0, image.height, 40).y0;
  const Rgb ground = ParseColour("#cfe0c8");
  Patch sheet = PatchOf(image, ground, drawings, image.height, 200);
  while (sheet.y0 > drawings && CountColour(image, ground, sheet.x0, sheet.y0 - 1, sheet.x1, sheet.y0) > 0)
    --sheet.y0;
  ASSERT_GT(sheet.count, 640 * 426 / 4);
  EXPECT_GE(sheet.x1 - sheet.x0, 630);
  const Patch baffles = PatchOf(image, ParseColour("#ecd9b4"), drawings, sheet.y0, 40);
  EXPECT_GT(baffles.count, 2 * 150 * 200 / 2);
  EXPECT_GE(baffles.y1 - baffles.y0, 300);
  if (const char* keep = std::getenv("CALCAIXA_BUILD_SCREENSHOTS")) {
    // The right-hand, lower one: the vented box's baffle with its slot.
    EXPECT_TRUE(WritePngRegion(fs::path(keep) / "baffle.png", image, baffles.x1 - 330,
                               baffles.y1 - 410, baffles.x1 + 30, baffles.y1 + 20));
    EXPECT_TRUE(WritePngRegion(fs::path(keep) / "sheet.png", image, sheet.x0 - 20, sheet.y0 - 20,
                               sheet.x1 + 20, sheet.y1 + 40));
  }
  // The 13 pieces (1.22 m² of the 5.03 m² sheet) lie on it: about a
  // quarter of its pixels, less their labels and edges.
  EXPECT_GT(CountColour(image, ParseColour("#ecd9b4"), sheet.x0, sheet.y0, sheet.x1, sheet.y1),
            640 * 426 / 6);
}

// The built box's measured impedance (a measurement of design 4 made from
// the independent model, tests/tools/curvas_model.py, tuned to 29 Hz
// instead of 31.7) is drawn over the model's, with the fitted model.
// With CALCAIXA_MEASURED_SCREENSHOT naming a PNG file, the screenshot is
// also written there (the README's picture of the measured box).
TEST(ReportBrowserSlow, TheMeasuredImpedanceIsDrawnOverTheModels) {
  if (!fs::exists(kChromium)) GTEST_SKIP() << kChromium << " is missing";
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  const Outcome session = RunProgram({.argv = {CALCAIXA_BINARY},
                                      .dir = dir.path,
                                      .input = fs::path(CALCAIXA_TESTDATA) / "curvas" / "five_designs.keys",
                                      .timeout = std::chrono::seconds(20)});
  ASSERT_EQ(session.status, 0) << session.err;
  const fs::path files = fs::path(CALCAIXA_TESTDATA) / "driverfiles";
  const Outcome curvas = RunProgram(
      {.argv = {CALCAIXA_CURVAS_BINARY, "--alto-falante", (files / "woof8.wdr").string(), "--projetos",
                "4", "--medida", (files / "caixa4_medida.txt").string(), "WOOF8     .rtf"},
       .dir = dir.path,
       .timeout = std::chrono::seconds(30)});
  ASSERT_EQ(curvas.status, 0) << curvas.err;
  const fs::path report = dir.path / "WOOF8     .html";
  const std::string html = ReadFile(report);
  ASSERT_NE(html.find("<section class=\"medida\""), std::string::npos);
  const fs::path shot = dir.path / "measured.png";
  ASSERT_TRUE(Screenshot(dir.path, report, kWindowWidth, kWindowHeight, shot));
  Image image;
  std::string error;
  ASSERT_TRUE(ReadPng(shot, image, error)) << error;
  if (const char* keep = std::getenv("CALCAIXA_MEASURED_SCREENSHOT")) {
    EXPECT_TRUE(WritePngTrimmed(keep, image)) << keep;
  }
  // The measurement, the fitted model and the design's model are each on
  // the page, and the measurement lies where the fit does: in each column
  // that holds both (the legend's swatches never share one), a pixel of the
  // fit is within 4 rows of one of the measurement's. The plot lies below
  // the legend, whose first swatch is the first row of the measured colour.
  const Rgb measured = ParseColour(kMeasuredColour), fitted = ParseColour(kMeasuredFitColour);
  EXPECT_GE(CountColour(image, measured, 0, 0, image.width, image.height), 300);
  EXPECT_GE(CountColour(image, fitted, 0, 0, image.width, image.height), 100);
  EXPECT_GE(CountColour(image, ParseColour(kMeasuredModelColour), 0, 0, image.width, image.height), 100);
  int legend_row = -1;
  for (int y = 0; y < image.height && legend_row < 0; ++y)
    for (int x = 0; x < image.width && legend_row < 0; ++x)
      if (Matches(PixelAt(image, x, y), measured)) legend_row = y;
  ASSERT_GE(legend_row, 0);
  int columns = 0, close = 0;
  for (int x = 0; x < image.width; ++x) {
    std::vector<int> ym, yf;
    for (int y = legend_row + 40; y < image.height; ++y) {
      if (Matches(PixelAt(image, x, y), measured)) ym.push_back(y);
      if (Matches(PixelAt(image, x, y), fitted)) yf.push_back(y);
    }
    if (ym.empty() || yf.empty()) continue;
    ++columns;
    bool near = false;
    for (int a : ym)
      for (int b : yf) near = near || std::abs(a - b) <= 4;
    close += near;
  }
  EXPECT_GE(columns, 50);
  EXPECT_GE(close, columns * 95 / 100) << close << " of " << columns;
}

// The page as the browser lays it out, with the alignments, a box to try
// and a high-pass: the header names the filter, the legend the added
// designs, and the step response plot is there.
TEST(ReportBrowserSlow, ChoosingAndTuningReachTheRenderedPage) {
  if (!fs::exists(kChromium)) GTEST_SKIP() << kChromium << " is missing";
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  const Outcome session =
      RunProgram({.argv = {CALCAIXA_BINARY},
                  .dir = dir.path,
                  .input = fs::path(CALCAIXA_TESTDATA) / "curvas" / "w8_vented_34l.keys",
                  .timeout = std::chrono::seconds(20)});
  ASSERT_EQ(session.status, 0) << session.err;
  const Outcome curvas = RunProgram(
      {.argv = {CALCAIXA_CURVAS_BINARY, "--alinhamentos", "--caixa", "dutada:40:30", "--sd",
                "220", "--xmax", "6", "--potencia", "30", "--passa-altas", "20:3",
                "W8        .rtf"},
       .dir = dir.path,
       .timeout = std::chrono::seconds(30)});
  ASSERT_EQ(curvas.status, 0) << curvas.err;
  const Outcome dom = RunProgram(
      {.argv = {kChromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--user-data-dir=" + (dir.path / "profile").string(), "--dump-dom",
                FileUrl(dir.path / "W8        .html")},
       .dir = dir.path,
       .timeout = std::chrono::seconds(60)});
  ASSERT_EQ(dom.status, 0) << dom.err;
  const std::string& page = dom.out;
  const std::size_t header = page.find("<header");
  const std::size_t header_end = page.find("</header>");
  ASSERT_LT(header, header_end);
  const std::string head = page.substr(header, header_end - header);
  EXPECT_NE(head.find("passa-altas Butterworth 20.0"), std::string::npos) << head;
  EXPECT_NE(head.find("ordem 3"), std::string::npos);
  EXPECT_NE(page.find("aria-label=\"Resposta ao degrau"), std::string::npos);
  for (const char* name : {"PROJETO 4 — Butterworth, selada", "PROJETO 6 — QB3, dutada",
                           "PROJETO 8 — hipótese, dutada, Vb 40.0", "Passa-altas mais suave"})
    EXPECT_NE(page.find(name), std::string::npos) << name;
}

// The drawings and the page measured as the browser lays them out: a
// script added to the report measures it (getBoundingClientRect, the
// computed font sizes times each picture's scale, the boxes of the labels
// and the holes) and posts one line per finding to the page holding the
// report in a frame of the window's width (headless Chromium's own window
// is never narrower than 500 px), which --dump-dom then prints.
constexpr const char* kMeasureScript = R"js(
(function () {
  const out = [];
  const say = (k, v) => out.push(k + " " + v);
  const vw = document.documentElement.clientWidth;
  say("width", vw);
  const box = (b) => ({x0: b.x, y0: b.y, x1: b.x + b.width, y1: b.y + b.height});
  const meet = (a, b, m) => a.x0 < b.x1 - m && b.x0 < a.x1 - m && a.y0 < b.y1 - m && b.y0 < a.y1 - m;
  const shown = (e) => e.getClientRects().length > 0;
  const scaleOf = (svg) => svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
  // A text's box in its picture's units, turned as drawn.
  const tbox = (svg, t) => {
    const k = scaleOf(svg), r = t.getBoundingClientRect(), o = svg.getBoundingClientRect();
    return {x0: (r.left - o.left) / k, y0: (r.top - o.top) / k, x1: (r.right - o.left) / k, y1: (r.bottom - o.top) / k};
  };
  const texts = (svg) => Array.from(svg.querySelectorAll("text")).filter(shown);
  const label = (t) => JSON.stringify(t.textContent);
  // Texts outside their picture, or over one another.
  const clearTexts = (what, svg) => {
    const vb = svg.viewBox.baseVal;
    const ts = texts(svg);
    ts.forEach((t, i) => {
      const b = tbox(svg, t);
      if (b.x0 < -0.5 || b.x1 > vb.width + 0.5 || b.y0 < -0.5 || b.y1 > vb.height + 0.5)
        say(what + "-cut", label(t));
      for (let j = 0; j < i; ++j)
        if (meet(b, tbox(svg, ts[j]), 0.5)) say(what + "-overlap", label(t) + " " + label(ts[j]));
    });
  };
  document.querySelectorAll(".legenda svg").forEach((svg) => {
    clearTexts("legend", svg);
    // Nor over another entry's swatch.
    const lines = Array.from(svg.querySelectorAll("line"));
    for (const t of texts(svg))
      for (const l of lines)
        if (meet(tbox(svg, t), box(l.getBBox()), 0.5)) say("legend-overlap", label(t));
  });
  document.querySelectorAll("figure.defletor svg").forEach((svg) => {
    say("baffle", texts(svg).length);
    clearTexts("baffle", svg);
    const holes = Array.from(svg.querySelectorAll("circle, rect[fill='#ffffff']"));
    for (const t of texts(svg)) {
      const b = tbox(svg, t);
      for (const h of holes) {
        let hit;
        if (h.tagName === "circle") {
          const cx = h.cx.baseVal.value, cy = h.cy.baseVal.value, r = h.r.baseVal.value;
          const nx = Math.min(Math.max(cx, b.x0), b.x1), ny = Math.min(Math.max(cy, b.y0), b.y1);
          hit = Math.hypot(nx - cx, ny - cy) < r - 0.5;
        } else {
          hit = meet(b, box(h.getBBox()), 0.5);
        }
        if (hit) say("baffle-over-hole", label(t));
      }
    }
    // Nor a dimension line through a hole: points along each, none inside.
    for (const l of svg.querySelectorAll("line[stroke-dasharray='2 2']")) {
      const x1 = l.x1.baseVal.value, y1 = l.y1.baseVal.value;
      const x2 = l.x2.baseVal.value, y2 = l.y2.baseVal.value;
      let through = false;
      for (let k = 0; k <= 50; ++k) {
        const x = x1 + (x2 - x1) * k / 50, y = y1 + (y2 - y1) * k / 50;
        for (const h of holes)
          if (h.tagName === "circle" &&
              Math.hypot(x - h.cx.baseVal.value, y - h.cy.baseVal.value) < h.r.baseVal.value - 1)
            through = true;
      }
      if (through) say("baffle-line-over-hole", [x1, y1, x2, y2].map((v) => v.toFixed(0)).join(","));
    }
  });
  document.querySelectorAll("figure.chapa svg").forEach((svg) => {
    const k = scaleOf(svg);
    clearTexts("sheet", svg);
    for (const t of texts(svg)) {
      const px = parseFloat(getComputedStyle(t).fontSize) * k;
      say("sheet-px", px.toFixed(2));
      const b = t.getBBox();
      // inside its piece: the smallest wood rect holding its centre
    }
  });
  // Every visible text of the plots, at its size as rendered.
  let smallest = 1e9, count = 0;
  document.querySelectorAll(".graficos svg").forEach((svg) => {
    const k = scaleOf(svg);
    for (const t of texts(svg)) {
      const px = parseFloat(getComputedStyle(t).fontSize) * k;
      ++count;
      if (px < smallest) smallest = px;
      if (px < 9.95) say("plot-small", label(t) + " " + px.toFixed(2));
    }
    clearTexts("plot", svg);
  });
  say("plot-texts", count);
  say("plot-smallest", smallest.toFixed(2));
  // The strips' causes: distinct patterns, the same in the row naming them.
  document.querySelectorAll(".faixas-de-limite").forEach((g) => {
    const fills = new Set(Array.from(g.querySelectorAll("rect")).filter((r) => !r.closest("pattern")).map((r) => r.getAttribute("fill")));
    say("strip-fills", Array.from(fills).sort().join(","));
    const kinds = new Set();
    g.ownerSVGElement.querySelectorAll("pattern").forEach((p) => kinds.add(p.innerHTML.replace(/fill="#[0-9a-f]+"/g, "")));
    say("strip-pattern-kinds", kinds.size);
  });
  // Words cut over two lines anywhere in the page's text.
  const walker = document.createTreeWalker(document.querySelector("main"), NodeFilter.SHOW_TEXT);
  let broken = 0;
  for (let n = walker.nextNode(); n; n = walker.nextNode()) {
    if (!n.parentElement || !shown(n.parentElement) || n.parentElement.closest("svg")) continue;
    const re = /[^\s-]+-?/g;
    let m;
    while ((m = re.exec(n.data))) {
      const r = document.createRange();
      r.setStart(n, m.index);
      r.setEnd(n, m.index + m[0].length);
      const tops = new Set(Array.from(r.getClientRects()).filter((q) => q.width > 0).map((q) => Math.round(q.top)));
      if (tops.size > 1) { ++broken; if (broken < 6) say("word-broken", JSON.stringify(m[0]) + " in " + n.parentElement.tagName + " " + JSON.stringify(n.data.slice(0, 40))); }
    }
  }
  say("words-broken", broken);
  // Elements reaching past the window, unless a box that scrolls holds them.
  let wide = 0;
  for (const e of document.querySelectorAll("main *")) {
    if (!shown(e)) continue;
    const r = e.getBoundingClientRect();
    if (r.right <= vw + 0.5 && r.left >= -0.5) continue;
    let held = false;
    for (let a = e.parentElement; a && !held; a = a.parentElement) {
      const ox = getComputedStyle(a).overflowX;
      held = (ox === "auto" || ox === "scroll" || ox === "hidden") && a.getBoundingClientRect().right <= vw + 0.5;
    }
    if (!held) { ++wide; if (wide < 6) say("too-wide", e.tagName + "." + e.className.baseVal + e.className + " " + r.right.toFixed(1)); }
  }
  say("too-wide-count", wide);
  const table = document.querySelector(".comparacao table");
  const heading = document.querySelector(".comparacao h2");
  if (table) {
    const row = table.querySelector("tbody tr").getBoundingClientRect();
    say("table-right", table.getBoundingClientRect().right.toFixed(1));
    say("table-scroll", (table.parentElement.scrollWidth - table.parentElement.clientWidth));
    say("table-gap", (row.top - heading.getBoundingClientRect().bottom).toFixed(1));
  }
  parent.postMessage(out.join("\n"), "*");
})();
)js";

// What the script finds on `report` laid out `width` px wide: its lines.
std::vector<std::string> Measure(const fs::path& dir, const fs::path& report, int width) {
  std::string html = ReadFile(report);
  const std::size_t end = html.rfind("</body>");
  EXPECT_NE(end, std::string::npos);
  html.insert(end, std::string("<script>") + kMeasureScript + "</script>");
  WriteFile(dir / "medido.html", html);
  WriteFile(dir / "moldura.html",
            "<!DOCTYPE html><html><body style=\"margin:0\"><iframe src=\"medido.html\" "
            "style=\"border:0;width:" + std::to_string(width) +
            "px;height:3000px\"></iframe><pre id=\"medidas\"></pre><script>"
            "addEventListener('message', e => { document.getElementById('medidas')"
            ".textContent = e.data; });</script></body></html>");
  const Outcome dom = RunProgram(
      {.argv = {kChromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--user-data-dir=" + (dir / "profile").string(), "--hide-scrollbars",
                "--force-device-scale-factor=1", "--window-size=1280,3000",
                "--virtual-time-budget=10000", "--dump-dom", FileUrl(dir / "moldura.html")},
       .dir = dir,
       .timeout = std::chrono::seconds(90)});
  EXPECT_EQ(dom.status, 0) << dom.err;
  const std::size_t from = dom.out.find("<pre id=\"medidas\">");
  const std::size_t to = dom.out.find("</pre>", from);
  std::vector<std::string> lines;
  if (from == std::string::npos || to == std::string::npos) {
    ADD_FAILURE() << "no measurements";
    return lines;
  }
  std::string text = dom.out.substr(from + 18, to - from - 18), line;
  for (char c : text + "\n") {
    if (c != '\n') {
      line += c;
    } else if (!line.empty()) {
      lines.push_back(line);
      line.clear();
    }
  }
  return lines;
}

// The lines of kind `key` ("key value..."), and the value of the first.
std::vector<std::string> Found(const std::vector<std::string>& lines, const std::string& key) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.compare(0, key.size() + 1, key + " ") == 0) out.push_back(l.substr(key.size() + 1));
  return out;
}
double FoundNumber(const std::vector<std::string>& lines, const std::string& key) {
  const std::vector<std::string> v = Found(lines, key);
  return v.empty() ? std::nan("") : std::strtod(v.front().c_str(), nullptr);
}

// The five designs and two vented boxes to try (one with two 5 cm ducts),
// the cut-out given, laid out on sheets: every drawing the page makes.
fs::path MakeBuildReport(const fs::path& dir) {
  const Outcome session = RunProgram({.argv = {CALCAIXA_BINARY},
                                      .dir = dir,
                                      .input = fs::path(CALCAIXA_TESTDATA) / "curvas" / "five_designs.keys",
                                      .timeout = std::chrono::seconds(20)});
  EXPECT_EQ(session.status, 0) << session.err;
  const Outcome curvas = RunProgram(
      {.argv = {CALCAIXA_CURVAS_BINARY, "--xmax", "5", "--sd", "220", "--potencia", "100", "--pe",
                "100", "--caixa", "dutada:40:30:2x5", "--caixa", "dutada:60:33.9", "--chapa",
                "1830x1220", "--recorte", "185", "-o", "caixas.html", "WOOF8     .rtf"},
       .dir = dir,
       .timeout = std::chrono::seconds(30)});
  EXPECT_EQ(curvas.status, 0) << curvas.err;
  return dir / "caixas.html";
}

TEST(ReportBrowserSlow, TheDrawingsAreReadableAsLaidOut) {
  if (!fs::exists(kChromium)) GTEST_SKIP() << kChromium << " is missing";
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  const fs::path report = MakeBuildReport(dir.path);
  ASSERT_TRUE(fs::exists(report));
  const std::vector<std::string> m = Measure(dir.path, report, 1280);
  ASSERT_EQ(FoundNumber(m, "width"), 1280);
  // Every legend entry inside its picture, over no other.
  EXPECT_EQ(Found(m, "legend-cut"), std::vector<std::string>{});
  EXPECT_EQ(Found(m, "legend-overlap"), std::vector<std::string>{});
  // Seven baffles, no label over a hole or another label or out of the
  // picture.
  EXPECT_EQ(Found(m, "baffle").size(), 7u);
  for (const char* k : {"baffle-over-hole", "baffle-line-over-hole", "baffle-overlap", "baffle-cut", "sheet-overlap",
                        "sheet-cut", "plot-overlap", "plot-cut"})
    EXPECT_EQ(Found(m, k), std::vector<std::string>{}) << k;
  // The sheets' labels at 10 px or more.
  const std::vector<std::string> sheet = Found(m, "sheet-px");
  ASSERT_GT(sheet.size(), 20u);
  for (const std::string& px : sheet) EXPECT_GE(std::strtod(px.c_str(), nullptr), 9.99);
  // No word cut between lines.
  EXPECT_EQ(FoundNumber(m, "words-broken"), 0) << testing::PrintToString(Found(m, "word-broken"));
  // The limit strip's three causes each under a pattern of its own.
  EXPECT_EQ(Found(m, "strip-fills"),
            std::vector<std::string>{"url(#hachura-0),url(#hachura-1),url(#hachura-2)"});
  EXPECT_EQ(FoundNumber(m, "strip-pattern-kinds"), 3);
}

TEST(ReportBrowserSlow, APhonesWidthKeepsTheTableAndThePlotsReadable) {
  if (!fs::exists(kChromium)) GTEST_SKIP() << kChromium << " is missing";
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  const fs::path report = MakeBuildReport(dir.path);
  ASSERT_TRUE(fs::exists(report));
  const std::vector<std::string> m = Measure(dir.path, report, 360);
  ASSERT_EQ(FoundNumber(m, "width"), 360);
  // Nothing reaches past the window; the comparison inside it, right under
  // its heading.
  EXPECT_EQ(FoundNumber(m, "too-wide-count"), 0) << testing::PrintToString(Found(m, "too-wide"));
  EXPECT_LE(FoundNumber(m, "table-right"), 360);
  EXPECT_LE(FoundNumber(m, "table-gap"), 24);
  // Every text of the plots shown at 10 px or more, over no other.
  EXPECT_GT(FoundNumber(m, "plot-texts"), 100);
  EXPECT_GE(FoundNumber(m, "plot-smallest"), 10) << testing::PrintToString(Found(m, "plot-small"));
  EXPECT_EQ(Found(m, "plot-overlap"), std::vector<std::string>{});
  EXPECT_EQ(Found(m, "plot-cut"), std::vector<std::string>{});
  EXPECT_EQ(FoundNumber(m, "words-broken"), 0) << testing::PrintToString(Found(m, "word-broken"));
  // And at the widths between a phone's and the plots' own, where the
  // labels grow in steps as the pictures shrink: each at the narrow end of
  // its step.
  for (int width : {461, 561, 761, 961}) {
    SCOPED_TRACE(width);
    const std::vector<std::string> w = Measure(dir.path, report, width);
    EXPECT_GE(FoundNumber(w, "plot-smallest"), 10);
    EXPECT_EQ(Found(w, "plot-overlap"), std::vector<std::string>{});
    EXPECT_EQ(Found(w, "plot-cut"), std::vector<std::string>{});
    EXPECT_EQ(FoundNumber(w, "too-wide-count"), 0);
  }
}

// A driver whose vented alignment is C4 (QTS 0.5): its legend entry, the
// longest the page writes ("... C4 (ondulação 0.07 dB), dutada, Vb 96.9 L,
// Fb 30.5 Hz"), falls in the right-hand column after a logged sealed box
// and the alignments; it ends with its "Hz" inside the picture.
TEST(ReportBrowserSlow, EveryLegendEntryIsWhole) {
  if (!fs::exists(kChromium)) GTEST_SKIP() << kChromium << " is missing";
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  const Outcome session = RunProgram({.argv = {CALCAIXA_BINARY},
                                      .dir = dir.path,
                                      .input_bytes = "W8\n45\n0.5\n38\n0.55\n1\n0.707\n2\n2\n34\n5\n1\n1\n0\n",
                                      .timeout = std::chrono::seconds(20)});
  ASSERT_EQ(session.status, 0) << session.err;
  const Outcome curvas = RunProgram({.argv = {CALCAIXA_CURVAS_BINARY, "--alinhamentos", "W8        .rtf"},
                                     .dir = dir.path,
                                     .timeout = std::chrono::seconds(30)});
  ASSERT_EQ(curvas.status, 0) << curvas.err;
  const fs::path report = dir.path / "W8        .html";
  const std::string html = ReadFile(report);
  ASSERT_NE(html.find("C4 (ondulação"), std::string::npos);
  const std::vector<std::string> m = Measure(dir.path, report, 1280);
  EXPECT_EQ(Found(m, "legend-cut"), std::vector<std::string>{});
  EXPECT_EQ(Found(m, "legend-overlap"), std::vector<std::string>{});
  EXPECT_NE(html.find("Fb 30.5 Hz</text>"), std::string::npos);
}

}  // namespace
