#include "report/svg_writer.h"

#include <cmath>
#include <system_error>

#include "numchars/number_chars.h"

std::string xml_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      case '\t':
      case '\n': out += c; break;
      default: {
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7f) ? '?' : c;
      }
    }
  }
  return out;
}

std::string svg_number(double v) {
  if (!std::isfinite(v)) return "0";
  char buf[400];
  auto [end, ec] = numchars::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  if (ec != std::errc()) return "0";
  std::string s(buf, end);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

namespace {

void append_stroke(std::string& out, const SvgStroke& stroke) {
  out += " stroke=\"" + xml_escape(stroke.colour) + "\" stroke-width=\"" +
         svg_number(stroke.width) + "\"";
  if (!stroke.dash.empty()) out += " stroke-dasharray=\"" + xml_escape(stroke.dash) + "\"";
}

void append_points(std::string& out, const std::vector<SvgPoint>& points) {
  out += " points=\"";
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i > 0) out += ' ';
    out += svg_number(points[i].x);
    out += ',';
    out += svg_number(points[i].y);
  }
  out += '"';
}

const char* anchor_name(SvgAnchor anchor) {
  switch (anchor) {
    case SvgAnchor::start: return "start";
    case SvgAnchor::middle: return "middle";
    case SvgAnchor::end: return "end";
  }
  return "start";
}

}  // namespace

Svg svg_begin(double width, double height, std::string_view title) {
  Svg svg;
  const std::string w = svg_number(width), h = svg_number(height);
  svg.text = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
             "\" viewBox=\"0 0 " + w + " " + h + "\" role=\"img\" aria-label=\"" +
             xml_escape(title) + "\">\n<title>" + xml_escape(title) + "</title>\n";
  return svg;
}

void svg_group_begin(Svg& svg, std::string_view css_class) {
  svg.text += "<g class=\"" + xml_escape(css_class) + "\">\n";
  ++svg.open_groups;
}

void svg_group_end(Svg& svg) {
  if (svg.open_groups == 0) return;
  svg.text += "</g>\n";
  --svg.open_groups;
}

void svg_line(Svg& svg, SvgPoint a, SvgPoint b, const SvgStroke& stroke) {
  svg.text += "<line x1=\"" + svg_number(a.x) + "\" y1=\"" + svg_number(a.y) + "\" x2=\"" +
              svg_number(b.x) + "\" y2=\"" + svg_number(b.y) + "\"";
  append_stroke(svg.text, stroke);
  svg.text += "/>\n";
}

void svg_rect(Svg& svg, SvgPoint corner, double width, double height, std::string_view fill,
              const SvgStroke* stroke) {
  svg.text += "<rect x=\"" + svg_number(corner.x) + "\" y=\"" + svg_number(corner.y) +
              "\" width=\"" + svg_number(width) + "\" height=\"" + svg_number(height) +
              "\" fill=\"" + xml_escape(fill) + "\"";
  if (stroke != nullptr) append_stroke(svg.text, *stroke);
  svg.text += "/>\n";
}

void svg_circle(Svg& svg, SvgPoint centre, double radius, std::string_view fill,
                const SvgStroke* stroke) {
  svg.text += "<circle cx=\"" + svg_number(centre.x) + "\" cy=\"" + svg_number(centre.y) +
              "\" r=\"" + svg_number(radius) + "\" fill=\"" + xml_escape(fill) + "\"";
  if (stroke != nullptr) append_stroke(svg.text, *stroke);
  svg.text += "/>\n";
}

void svg_polyline(Svg& svg, const std::vector<SvgPoint>& points, const SvgStroke& stroke) {
  if (points.size() < 2) return;
  svg.text += "<polyline fill=\"none\"";
  append_stroke(svg.text, stroke);
  svg.text += " stroke-linejoin=\"round\" stroke-linecap=\"round\"";
  append_points(svg.text, points);
  svg.text += "/>\n";
}

void svg_polygon(Svg& svg, const std::vector<SvgPoint>& points, std::string_view fill,
                 double opacity) {
  if (points.size() < 3) return;
  svg.text += "<polygon fill=\"" + xml_escape(fill) + "\" fill-opacity=\"" + svg_number(opacity) +
              "\" stroke=\"none\"";
  append_points(svg.text, points);
  svg.text += "/>\n";
}

void svg_text(Svg& svg, SvgPoint at, std::string_view text, const SvgTextStyle& style) {
  svg.text += "<text x=\"" + svg_number(at.x) + "\" y=\"" + svg_number(at.y) + "\" font-size=\"" +
              svg_number(style.size) + "\" fill=\"" + xml_escape(style.colour) + "\"";
  if (style.anchor != SvgAnchor::start)
    svg.text += std::string(" text-anchor=\"") + anchor_name(style.anchor) + "\"";
  if (style.bold) svg.text += " font-weight=\"bold\"";
  if (style.rotate != 0)
    svg.text += " transform=\"rotate(" + svg_number(style.rotate) + " " + svg_number(at.x) + " " +
                svg_number(at.y) + ")\"";
  svg.text += ">" + xml_escape(text) + "</text>\n";
}

void svg_hatch_pattern(Svg& svg, std::string_view id, SvgHatch hatch, std::string_view ground,
                       std::string_view ink, double pitch) {
  const std::string p = svg_number(pitch), ink_text = xml_escape(ink);
  svg.text += "<defs><pattern id=\"" + xml_escape(id) +
              "\" patternUnits=\"userSpaceOnUse\" width=\"" + p + "\" height=\"" + p +
              "\"><rect width=\"" + p + "\" height=\"" + p + "\" fill=\"" + xml_escape(ground) +
              "\"/>";
  switch (hatch) {
    case SvgHatch::diagonal:
      svg.text += "<path d=\"M0 " + p + "L" + p + " 0\" stroke=\"" + ink_text +
                  "\" stroke-width=\"1.5\"/>";
      break;
    case SvgHatch::cross:
      svg.text += "<path d=\"M0 0L" + p + " " + p + "M0 " + p + "L" + p + " 0\" stroke=\"" +
                  ink_text + "\" stroke-width=\"1\"/>";
      break;
    case SvgHatch::dots:
      svg.text += "<circle cx=\"" + svg_number(pitch / 2) + "\" cy=\"" + svg_number(pitch / 2) +
                  "\" r=\"" + svg_number(pitch / 4) + "\" fill=\"" + ink_text + "\"/>";
      break;
  }
  svg.text += "</pattern></defs>\n";
}

std::string svg_end(Svg& svg) {
  while (svg.open_groups > 0) svg_group_end(svg);
  svg.text += "</svg>\n";
  return std::move(svg.text);
}
