// Where a live page starts from its command line: what the panel holds,
// what the page keeps as typed, and the cards' controls.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "curvas/live_state.h"
#include "curvas/option_table.h"
#include "report/live_page.h"

namespace {

using curvas::CommandLine;
using curvas::parse_command_line;

std::string PanelValue(const CommandLine& cl, const std::string& name) {
  for (const auto& [n, v] : curvas::panel_values(cl))
    if (n == name) return v;
  ADD_FAILURE() << "no input " << name;
  return {};
}

TEST(LiveState, ThePanelTakesItsOptionsAndThePageKeepsTheRest) {
  const CommandLine cl = parse_command_line(
      {"--xmax", "5", "WOOF8     .rtf", "--passa-altas=25:3", "-o", "x.html", "--caixa", "selada:20",
       "--linkwitz", "45:0.9:25:0.7", "--alinhamentos", "--ql", "inf", "--csv", "c.csv",
       "--potencia", "50", "--potencia", "80", "--parede", "19", "--alto-falante", "w.wdr:WOOF8",
       "--csv-degrau", "d.csv", "--projetos", "1-3"});
  ASSERT_EQ(cl.action, CommandLine::Action::report) << cl.error;
  // Kept as typed, in order, each option then its value: not the outputs,
  // the panel's options or the boxes to try.
  EXPECT_EQ(curvas::kept_arguments(cl),
            (std::vector<std::string>{"--alinhamentos", "--parede", "19", "--alto-falante", "w.wdr:WOOF8",
                                      "--projetos", "1-3"}));
  const std::vector<std::pair<const char*, const char*>> panel = {
      {"potencia", "80"},  // the last one given
      {"ql", "inf"},       {"sd", ""},          {"xmax", "5"},          {"pe", ""},
      {"re", ""},          {"le", ""},          {"rs", ""},             {"passa-altas", "25"},
      {"passa-altas-ordem", "3"}, {"linkwitz-f0", "45"}, {"linkwitz-q0", "0.9"},
      {"linkwitz-fp", "25"}, {"linkwitz-qp", "0.7"}};
  ASSERT_EQ(curvas::panel_values(cl).size(), panel.size());
  for (const auto& [name, value] : panel) EXPECT_EQ(PanelValue(cl, name), value) << name;
  // A high-pass without its order leaves the order to the program.
  EXPECT_EQ(PanelValue(parse_command_line({"a.rtf", "--passa-altas", "20"}), "passa-altas-ordem"), "");
}

TEST(LiveState, EachCardCarriesItsOwnBoxAndAHipoteseItsEditor) {
  DesignAnalysis vented;
  vented.logged.number = 4;
  vented.logged.kind = LoggedKind::vented;
  vented.logged.vb = 30.021999359130859;
  vented.logged.fb = 31.7;
  vented.logged.qt = 2;
  vented.logged.dport = 7.5;
  const std::string adjust = live_card_controls_html(vented, 0);
  // The box as --caixa takes it, with the digits that read back to the
  // same double.
  EXPECT_NE(adjust.find("data-caixa=\"dutada:30.02199935913086:31.7:2x7.5\""), std::string::npos)
      << adjust;
  EXPECT_NE(adjust.find(" disabled>"), std::string::npos) << "enabled before the module is ready";

  DesignAnalysis sealed;
  sealed.logged.kind = LoggedKind::sealed;
  sealed.logged.vb = 20;
  sealed.logged.origin = DesignOrigin::what_if;
  const std::string editor = live_card_controls_html(sealed, 2);
  EXPECT_NE(editor.find("data-hipotese=\"2\""), std::string::npos) << editor;
  EXPECT_NE(editor.find("<option value=\"selada\" selected>"), std::string::npos) << editor;
  EXPECT_NE(editor.find("name=\"vb\" value=\"20\""), std::string::npos) << editor;
  // A sealed box's vented fields are there, hidden, for a change of kind.
  EXPECT_NE(editor.find("<div class=\"dutada\" hidden>"), std::string::npos) << editor;
  EXPECT_EQ(editor.find("ajustar"), std::string::npos);
}

}  // namespace
