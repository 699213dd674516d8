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
// With CALCAIXA_REPORT_SCREENSHOT naming a PNG file, the screenshot (its
// blank bottom cut off) is also written there: that is how the README's
// picture is made.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "report/plot_layout.h"
#include "model/power_limits.h"
#include "report/plot_palette.h"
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
constexpr double kFs = 30;
constexpr double kQts = 0.38;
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

TEST(ReportBrowser, PlotsStandWhereTheAxesSay) {
  if (!fs::exists(kChromium)) {
    GTEST_SKIP() << kChromium << " is missing: the report cannot be checked in a browser "
                 << "(install Debian's chromium package, as .ci/run does)";
  }
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());

  const fs::path keys = fs::path(CALCAIXA_TESTDATA) / "curvas" / "five_designs.keys";
  const Outcome session = RunProgram({.argv = {CALCAIXA_BINARY},
                                      .dir = dir.path,
                                      .input = keys,
                                      .timeout = std::chrono::seconds(20)});
  ASSERT_TRUE(session.exited) << session.failure;
  ASSERT_EQ(session.status, 0) << session.err;
  const std::string log_name = "WOOF8     .rtf";
  ASSERT_TRUE(fs::exists(dir.path / log_name));

  const Outcome curvas = RunProgram({.argv = {CALCAIXA_CURVAS_BINARY, "--sd", "220", "--xmax", "6",
                                              "--pe", "100", "--potencia", "50", log_name},
                                     .dir = dir.path,
                                     .timeout = std::chrono::seconds(30)});
  ASSERT_TRUE(curvas.exited) << curvas.failure;
  ASSERT_EQ(curvas.status, 0) << curvas.err;
  const fs::path report = dir.path / "WOOF8     .html";
  ASSERT_TRUE(fs::exists(report));

  const fs::path shot = dir.path / "report.png";
  const Outcome browser =
      RunProgram({.argv = {kChromium, "--headless", "--no-sandbox", "--disable-gpu",
                           "--disable-quic", "--no-first-run", "--disable-background-networking",
                           "--disable-component-update", "--disable-sync",
                           "--user-data-dir=" + (dir.path / "profile").string(),
                           "--hide-scrollbars", "--force-device-scale-factor=1",
                           "--window-size=" + std::to_string(kWindowWidth) + "," +
                               std::to_string(kWindowHeight),
                           "--screenshot=" + shot.string(), FileUrl(report)},
                  .dir = dir.path,
                  .timeout = std::chrono::seconds(60)});
  ASSERT_TRUE(browser.exited) << browser.failure;
  ASSERT_EQ(browser.status, 0) << browser.err;
  Image image;
  std::string error;
  ASSERT_TRUE(ReadPng(shot, image, error)) << error;
  ASSERT_EQ(image.width, kWindowWidth);
  ASSERT_EQ(image.height, kWindowHeight);
  if (const char* keep = std::getenv("CALCAIXA_REPORT_SCREENSHOT")) {
    EXPECT_TRUE(WritePngTrimmed(keep, image)) << keep;
  }

  // Page positions of the magnitude plot's frame.
  const int plot_top = magnitude_plot_page_top(kDesignCount, 0);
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
    const int sy = legend_page_top() + legend_swatch_y(i);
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
    const int frame_top = plot_page_top(kDesignCount, 0, p.n) + kPlotFrameTop;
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
    const double y = plot_page_top(kDesignCount, 0, l.n) + kPlotFrameTop +
                     plot_value_offset(l.value, lo, hi);
    const int line_row = static_cast<int>(std::floor(y));
    EXPECT_GT(DashPixels(image, static_cast<int>(left), line_row), 150) << "row " << line_row;
    for (int off : {-4, 4})
      EXPECT_LT(DashPixels(image, static_cast<int>(left), line_row + off), 40) << "row " << line_row + off;
  }
  // Under the maximum level the strips: the excursion's colour (the limit
  // at low frequency) and the thermal rating's (above) in the first strip.
  const int strip_top = plot_page_top(kDesignCount, 0, 6) + kStripTop;
  EXPECT_GE(CountColour(image, ParseColour(limit_strip_colour(PowerLimit::excursion)),
                        static_cast<int>(left), strip_top,
                        static_cast<int>(left) + kPlotFrameWidth, strip_top + kStripHeight),
            100);
  EXPECT_GE(CountColour(image, ParseColour(limit_strip_colour(PowerLimit::thermal)),
                        static_cast<int>(left), strip_top,
                        static_cast<int>(left) + kPlotFrameWidth, strip_top + kStripHeight),
            100);
}

// The page as the browser lays it out, with the alignments, a box to try
// and a high-pass: the header names the filter, the legend the added
// designs, and the step response plot is there.
TEST(ReportBrowser, ChoosingAndTuningReachTheRenderedPage) {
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

}  // namespace
