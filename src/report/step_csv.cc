#include "report/step_csv.h"

#include <cmath>

#include "report/number_text.h"

std::string step_csv(const LogAnalysis& analysis) {
  std::string out = "t_ms";
  for (const DesignAnalysis& d : analysis.designs) out += ",p" + std::to_string(d.logged.number);
  out += "\r\n";
  const std::vector<double>& t = analysis.step_t_ms;
  for (std::size_t i = 0; i < t.size(); ++i) {
    out += exact_text(t[i]);
    for (const DesignAnalysis& d : analysis.designs) {
      out += ',';
      const double v = is_drawn(d) && i < d.step.size() ? d.step[i] : NAN;
      if (std::isfinite(v)) out += exact_text(v);
    }
    out += "\r\n";
  }
  return out;
}
