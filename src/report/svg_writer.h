// A small writer of SVG text: the shapes the report draws, each appended to
// the document as one element. Numbers go through std::to_chars; a value
// that is not finite never reaches the text (it is written as 0, and the
// plots make sure they never hand one over).
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct SvgPoint {
  double x = 0;
  double y = 0;
};

struct SvgStroke {
  std::string colour = "#000000";  // "#rrggbb"
  double width = 1;
  std::string dash;  // stroke-dasharray, e.g. "8 4"; empty: solid
};

enum class SvgAnchor { start, middle, end };

struct SvgTextStyle {
  double size = 12;  // px
  SvgAnchor anchor = SvgAnchor::start;
  std::string colour = "#222222";
  bool bold = false;
  double rotate = 0;  // degrees, about the text's anchor point
};

// The document so far. Begin with svg_begin, end with svg_end.
struct Svg {
  std::string text;
  int open_groups = 0;
};

// Text safe in XML and HTML text and in a double-quoted attribute: & < > "
// ' become references; control characters (other than tab and line feed)
// become '?'.
std::string xml_escape(std::string_view text);

// A coordinate or length: at most two decimals, no trailing zeros, never
// "-0"; a value that is not finite is written as 0.
std::string svg_number(double v);

// `title` is the accessible name of the picture (escaped here).
Svg svg_begin(double width, double height, std::string_view title);
void svg_group_begin(Svg& svg, std::string_view css_class);
void svg_group_end(Svg& svg);
void svg_line(Svg& svg, SvgPoint a, SvgPoint b, const SvgStroke& stroke);
void svg_rect(Svg& svg, SvgPoint corner, double width, double height, std::string_view fill,
              const SvgStroke* stroke);
void svg_circle(Svg& svg, SvgPoint centre, double radius, std::string_view fill,
                const SvgStroke* stroke);
// Nothing is written for fewer than two points.
void svg_polyline(Svg& svg, const std::vector<SvgPoint>& points, const SvgStroke& stroke);
// Nothing is written for fewer than three points.
void svg_polygon(Svg& svg, const std::vector<SvgPoint>& points, std::string_view fill,
                 double opacity);
// `text` is UTF-8 and escaped here.
void svg_text(Svg& svg, SvgPoint at, std::string_view text, const SvgTextStyle& style);
// How a hatch pattern marks its ground.
enum class SvgHatch { diagonal, cross, dots };

// A pattern `id` (unique in the page) that fills a shape with `ground` and
// marks of `ink` every `pitch` px, used as the fill "url(#id)".
void svg_hatch_pattern(Svg& svg, std::string_view id, SvgHatch hatch, std::string_view ground,
                       std::string_view ink, double pitch);
// Closes any open group and the document; returns its text.
std::string svg_end(Svg& svg);
