// The box as the builder wants it, through the analysis, the summary, the
// drawings and the cut list: figures worked out by hand or by the model's
// own rules, the text literal.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "model/baffle_layout.h"
#include "model/duct_rule.h"
#include "analysis/analysis.h"
#include "report/build_drawing.h"
#include "report/cut_list_csv.h"
#include "report/summary.h"
#include "report/wording.h"
#include "logged_fixtures.h"

namespace {

DesignLogRead OneDesign(const LoggedDesign& design) { return OneDesign(Woofer(), design); }

LoggedDesign Sealed(double vb) {
  LoggedDesign d;
  d.number = 1;
  d.kind = LoggedKind::sealed;
  d.vb = vb;
  d.qtc = 0.707;
  d.f3 = 50;
  return d;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(BuildReport, TwoLoggedDuctsSayWhatTheirLengthTunesToAndTheLengthForTheLoggedFb) {
  // The dialogue sizes 2 x 10 cm as one duct of 10 sqrt(2) cm: for 100 L at
  // 30 Hz, 23600 * 200 / (900 * 100) - 0.74 * 14.142 = 41.979 cm. Each duct
  // with its own end correction: that length tunes to
  // sqrt(23600 * 2 * 100 / (100 * (41.979 + 7.4))) = 30.917 Hz, and 30 Hz
  // needs 52.444 - 7.4 = 45.044 cm each.
  const LogAnalysis a = analyse_log(OneDesign(Vented(100, 30, 10, 2, 41.97926408288354)), {});
  const DesignAnalysis& d = a.designs.at(0);
  EXPECT_NEAR(d.duct.logged.tuning_hz, 30.917095874445877, 1e-9);
  EXPECT_NEAR(d.duct.logged.length_for_fb_cm, 45.044444444444444, 1e-9);
  EXPECT_TRUE(Has(console_summary(a, "r.html"),
                  "\n    duto: com 2 dutos de 10.0 cm, L = 42.0 cm sintoniza em 30.9 Hz; para Fb "
                  "30.0 Hz, 45.0 cm cada\n"));
  // The card's effective length is the per-duct one: the length for the
  // logged Fb plus 0.74 d, which with the Helmholtz resonator gives 30 Hz.
  EXPECT_NEAR(d.duct.check.effective_length_cm, 52.444444444444444, 1e-9);
  EXPECT_NEAR(helmholtz_tuning_hz(2 * std::numbers::pi * 25, d.duct.check.effective_length_cm, 100), 30,
              1e-9);
  // One duct: the dialogue's rule is the per-duct rule; no such line.
  const LogAnalysis one = analyse_log(OneDesign(Vented(100, 30, 10, 1, 18.82)), {});
  EXPECT_FALSE(Has(console_summary(one, "r.html"), "sintoniza em"));
  EXPECT_TRUE(std::isnan(one.designs.at(0).duct.logged.tuning_hz));
}

TEST(BuildReport, SidesGivenShapeTheBoxAndThreeOfThemAreWeighedAgainstTheDesign) {
  CurveOptions o;
  o.build.outer_depth_cm = 30;
  const LogAnalysis depth = analyse_log(OneDesign(Sealed(40)), o);
  const BuildPlan& p = depth.designs.at(0).build.plan;
  EXPECT_EQ(p.sides_given, 1);
  EXPECT_NEAR(p.inner_depth_cm, 26.4, 1e-12);
  // The free sides keep 1 : 1.618 and hold the 40 L.
  EXPECT_NEAR(p.inner_height_cm / p.inner_width_cm, 1.618, 1e-9);
  EXPECT_NEAR(p.inner_width_cm * p.inner_height_cm * 26.4, 40000, 1e-6);
  // 40000 / 26.4 = 1.618 w^2: w = 30.60 cm, h = 49.51 cm inside, 3.6 cm
  // more outside.
  EXPECT_TRUE(Has(console_summary(depth, "r.html"),
                  "\n    caixa: externas 34.2 × 53.1 × 30.0 cm, internas 30.6 × 49.5 × 26.4 cm\n"));
  // 40 x 60 x 30 cm outside, 18 mm walls: 36.4 x 56.4 x 26.4 = 54.199 L,
  // 35.5 % more than the design's 40 L; a 54 L design is within 3 %.
  o.build.outer_width_cm = 40;
  o.build.outer_height_cm = 60;
  const std::string off = console_summary(analyse_log(OneDesign(Sealed(40)), o), "r.html");
  EXPECT_TRUE(Has(off, "    caixa: externas 40.0 × 60.0 × 30.0 cm, internas 36.4 × 56.4 × 26.4 cm\n"));
  EXPECT_TRUE(Has(off, "aviso: as medidas pedidas dão 54.20 L líquidos, 35.5 % longe dos 40.00 L "
                       "do projeto (mais de 3 %)"));
  EXPECT_FALSE(Has(console_summary(analyse_log(OneDesign(Sealed(54)), o), "r.html"),
                   "as medidas pedidas"));
  // Braces add to the gross volume like the driver's displacement.
  CurveOptions braced;
  braced.build.braces_l = 2;
  const LogAnalysis b = analyse_log(OneDesign(Sealed(40)), braced);
  EXPECT_NEAR(b.designs.at(0).build.plan.gross_litres, 42, 1e-12);
}

TEST(BuildReport, ASlotReplacesTheRoundDuctsAndItsAirSpeedUsesItsArea) {
  CurveOptions round;
  round.driver.sd_cm2 = 220;
  round.play.power_w = 50;
  CurveOptions slot = round;
  slot.build.slot = true;
  const LoggedDesign g = Vented(60, 30, 10, 1, 30);
  const LogAnalysis r = analyse_log(OneDesign(g), round);
  const LogAnalysis s = analyse_log(OneDesign(g), slot);
  const DesignAnalysis& d = s.designs.at(0);
  const SlotDuct& k = d.build.plan.slot;
  ASSERT_TRUE(std::isfinite(k.length_cm));
  EXPECT_NEAR(k.width_cm, d.build.plan.inner_width_cm, 1e-12);
  EXPECT_NEAR(k.width_cm * k.height_cm, k.area_cm2, 1e-9);
  EXPECT_NEAR(slot_tuning_hz(k.width_cm, k.height_cm, k.length_cm, 60), 30, 1e-9);
  // The same flow through a different area: the speeds stand in the
  // inverse ratio of the areas.
  const double round_area = std::numbers::pi * 25;
  EXPECT_NEAR(d.power.vel_peak_ms * k.area_cm2, r.designs.at(0).power.vel_peak_ms * round_area,
              1e-9 * round_area * r.designs.at(0).power.vel_peak_ms);
  const std::string summary = console_summary(s, "r.html");
  EXPECT_TRUE(Has(summary, "\n    duto: fenda 4.4 × 43.9 cm, L 91.0 cm\n")) << summary;
  EXPECT_EQ(summary_slot_line(SlotDuct{36.44, 3.21, kNaN, kNaN, 31.04}),
            "duto: fenda 3.2 × 36.4 cm, L 31.0 cm");
  EXPECT_FALSE(Has(console_summary(r, "r.html"), "duto: fenda"));
  // The card's row: its size and area, whether the aspect limit grew it,
  // and where it goes.
  SlotDuct grown{26.5, 2.66, 70.49, kNaN, 51.6};
  grown.area_grown = true;
  grown.fits_folded = true;
  EXPECT_EQ(slot_text(grown),
            "2.7 × 26.5 cm (altura × largura), L 51.6 cm, área 70.5\u00a0cm² — mais área que os "
            "dutos redondos (altura mínima de 1/10 da largura); cabe dobrada uma vez, subindo pelo "
            "fundo");
  SlotDuct plain{36.4, 3.2, 116.48, kNaN, 31};
  plain.fits_straight = true;
  EXPECT_EQ(slot_text(plain),
            "3.2 × 36.4 cm (altura × largura), L 31.0 cm, área 116.5\u00a0cm² — cabe reta sobre a base");
}

TEST(BuildReport, TheBaffleIsDrawnToScaleWithItsHolesAndAlerts) {
  // 404 x 640 mm, two 100 mm ducts and a 185 mm cut-out (the model's own
  // layout): 3 circles, the panel and the inner face.
  const BaffleLayout b =
      baffle_layout(BaffleInput{404, 640, 18, 185, 220, 2, 100, kNaN, kNaN});
  const std::string svg = baffle_svg(b, "Defletor");
  EXPECT_EQ(Count(svg, "<circle "), 3);
  EXPECT_EQ(Count(svg, "<rect "), 2);
  EXPECT_TRUE(Has(svg, ">Ø 185 mm</text>"));
  EXPECT_TRUE(Has(svg, ">Ø 100 mm</text>"));
  EXPECT_TRUE(Has(svg, ">404 mm</text>"));
  EXPECT_TRUE(Has(svg, ">640 mm</text>"));
  // 380 px for 640 mm: the cut-out's radius is 92.5 * 380 / 640 = 54.92 px.
  EXPECT_TRUE(Has(svg, " r=\"54.92\""));
  EXPECT_FALSE(Has(svg, "#c0392b"));
  // A cut-out wider than the inner face is drawn in red.
  const BaffleLayout tight = baffle_layout(BaffleInput{220, 334, 18, 185, 220, 0, kNaN, kNaN, kNaN});
  ASSERT_FALSE(tight.fits);
  EXPECT_TRUE(Has(baffle_svg(tight, "Defletor"), "stroke=\"#c0392b\""));
  // An estimated cut-out is dashed and says so.
  const BaffleLayout est = baffle_layout(BaffleInput{404, 640, 18, kNaN, 220, 0, kNaN, kNaN, kNaN});
  EXPECT_TRUE(Has(baffle_svg(est, "Defletor"), " (est.)</text>"));
  EXPECT_EQ(baffle_svg(BaffleLayout{}, "Defletor"), "");
  EXPECT_EQ(baffle_hole_text(b.holes.at(0), 0, false),
            "O recorte do alto-falante: Ø 185\u00a0mm; centro a 202\u00a0mm da esquerda e "
            "404\u00a0mm da base; bordas a 110 / 110 / 312 / 144\u00a0mm (esquerda, direita, "
            "base, topo)");
}

TEST(BuildReport, TheSheetsAreDrawnOneByOneAndTheCutListHasTheirPlaces) {
  LogAnalysis a;
  a.pieces = {{1, PanelKind::front, 600, 400, 18},
              {1, PanelKind::side, 600, 300, 18},
              {1, PanelKind::side, 600, 300, 18}};
  EXPECT_EQ(cut_list_csv(a),
            "projeto,peca,quantidade,comprimento_mm,largura_mm,espessura_mm\r\n"
            "PROJETO 1,frente,1,600.0,400.0,18.0\r\n"
            "PROJETO 1,lateral,2,600.0,300.0,18.0\r\n");
  // On a 1000 x 700 sheet with a 3 mm kerf: the front and one side share
  // the first shelf (600 + 3 + ... no: 600 + 3 + 600 > 1000), so the front
  // lies at the origin, a side above it at y = 403, and the last side,
  // turned, cannot fit beside them: a second sheet.
  a.sheets = lay_out_sheets(a.pieces, 1000, 700, 3);
  a.sheets_laid = true;
  const std::string csv = cut_list_csv(a);
  EXPECT_TRUE(Has(csv, "projeto,peca,quantidade,comprimento_mm,largura_mm,espessura_mm,chapa,x_mm,"
                       "y_mm,girada\r\n"));
  EXPECT_EQ(Count(csv, "\r\n"), 4);
  EXPECT_TRUE(Has(csv, "PROJETO 1,frente,1,600.0,400.0,18.0,1,0.0,0.0,0\r\n"));
  int rects = 0;
  for (int i = 0; i < a.sheets.sheet_count(); ++i) {
    const std::string svg = sheet_svg(a.sheets, a.pieces, i, "Chapa");
    rects += Count(svg, "<rect ") - 1;  // the sheet itself
    EXPECT_TRUE(Has(svg, "width=\"660\""));
  }
  EXPECT_EQ(rects, 3);
  EXPECT_EQ(sheet_svg(a.sheets, a.pieces, a.sheets.sheet_count(), "Chapa"), "");
  EXPECT_EQ(sheets_text(a.sheets), "2 chapas de 1000 × 700\u00a0mm (serra 3\u00a0mm)");
}

}  // namespace
