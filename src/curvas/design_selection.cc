#include "curvas/design_selection.h"

namespace curvas {

namespace {

bool asked_for(const std::vector<DesignRange>& ranges, int number) {
  if (ranges.empty()) return true;
  for (const DesignRange& r : ranges)
    if (number >= r.first && number <= r.last) return true;
  return false;
}

std::string designs_text(long long n) {
  return std::to_string(n) + (n == 1 ? " projeto" : " projetos");
}

}  // namespace

void offer_design(DesignSelection& s, const LoggedDesign& d) {
  if (!asked_for(s.ranges, d.number)) return;
  ++s.chosen;
  if (s.shown.size() < kMaxDesignsShown) s.shown.push_back(d);
}

std::string selection_note(const DesignSelection& s, long long designs_in_log) {
  const std::string shown = std::to_string(s.shown.size());
  if (s.ranges.empty()) {
    if (s.chosen <= static_cast<long long>(kMaxDesignsShown)) return "";
    return "o registro tem " + designs_text(designs_in_log) + "; aparecem só os " +
           shown + " primeiros (escolha outros com --projetos, como --projetos " +
           std::to_string(kMaxDesignsShown + 1) + "-" + std::to_string(2 * kMaxDesignsShown) + ")";
  }
  if (s.chosen == 0)
    return "nenhum dos projetos pedidos com --projetos está no registro (que tem " +
           designs_text(designs_in_log) + ")";
  if (s.chosen <= static_cast<long long>(kMaxDesignsShown)) return "";
  return std::to_string(s.chosen) + " projetos pedidos com --projetos; aparecem só os " + shown +
         " primeiros";
}

}  // namespace curvas
