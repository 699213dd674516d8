#include "curvas/design_selection.h"

#include "report/wording.h"

namespace curvas {

namespace {

bool asked_for(const std::vector<DesignRange>& ranges, int number) {
  if (ranges.empty()) return true;
  for (const DesignRange& r : ranges)
    if (number >= r.first && number <= r.last) return true;
  return false;
}

}  // namespace

void offer_design(DesignSelection& s, const LoggedDesign& d) {
  if (!asked_for(s.ranges, d.number)) return;
  ++s.chosen;
  if (s.shown.size() < kMaxDesignsShown) s.shown.push_back(d);
}

std::string selection_note(const DesignSelection& s, long long designs_in_log) {
  if (s.ranges.empty()) {
    if (s.chosen <= static_cast<long long>(kMaxDesignsShown)) return "";
    return too_many_designs_note(designs_in_log, s.shown.size(), kMaxDesignsShown);
  }
  if (s.chosen == 0)
    return none_asked_note(designs_in_log);
  if (s.chosen <= static_cast<long long>(kMaxDesignsShown)) return "";
  return too_many_asked_note(s.chosen, s.shown.size());
}

}  // namespace curvas
