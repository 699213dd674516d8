#include "report/measured_html.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "report/number_text.h"
#include "report/plot.h"
#include "report/svg_writer.h"
#include "report/wording.h"

namespace {

const DesignStyle kModelStyle{kMeasuredModelColour, ""};
const DesignStyle kMeasuredStyle{kMeasuredColour, ""};
const DesignStyle kFittedStyle{kMeasuredFitColour, "6 4"};

}  // namespace

std::string measured_html(const LogAnalysis& a) {
  const MeasuredBox& m = a.measured;
  if (!m.present) return "";
  const DesignAnalysis* d = nullptr;
  for (const DesignAnalysis& x : a.designs)
    if (x.logged.number == m.design) d = &x;
  if (d == nullptr) return "";
  std::vector<double> model(d->curves.z.size(), kNaN);
  for (std::size_t i = 0; i < model.size(); ++i) model[i] = d->curves.z[i] * a.options.driver.re_ohm;

  Plot plot;
  plot.title = measured_plot_title(d->logged);
  plot.frequencies_hz = a.frequencies_hz;
  double hi = 0;
  for (const std::vector<double>* c : {&std::as_const(model), &m.measured_ohm, &m.fitted_ohm})
    for (double v : *c)
      if (std::isfinite(v)) hi = std::max(hi, v);
  plot.axis = nice_axis(0, hi);
  plot.curves.push_back({model, kModelStyle});
  plot.curves.push_back({m.measured_ohm, kMeasuredStyle});
  plot.curves.push_back({m.fitted_ohm, kFittedStyle});

  std::string out = "<section class=\"medida\" id=\"medida\">\n<h2>" + xml_escape(measured_heading()) +
                    "</h2>\n";
  out += "<p>" + xml_escape(measured_file_text(m)) + "</p>\n";
  out += "<div class=\"legenda\">\n" +
         legend_svg({{measured_model_legend(), kModelStyle},
                     {measured_legend(), kMeasuredStyle},
                     {measured_fit_legend(), kFittedStyle}},
                    {}) +
         "</div>\n";
  out += "<div class=\"grafico medida-impedancia\" data-eixo-min=\"" + exact_text(plot.axis.lo) +
         "\" data-eixo-max=\"" + exact_text(plot.axis.hi) + "\">\n" + plot_svg(plot) + "</div>\n";
  return out + "</section>\n";
}
