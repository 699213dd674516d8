// The README's woofer built as drawn: calcaixa designs a sealed and a
// vented box for the WF200, and calcaixa-curvas gets a 30 cm depth, a slot
// duct, the driver's 185 mm cut-out and a 2750 x 1830 mm sheet. The
// summary, the page and the cut list are checked against each other and
// against the slot's Helmholtz tuning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <regex>
#include <string>
#include <vector>

#include "reference_woofer.h"
#include "test_process.h"

namespace fs = std::filesystem;

namespace {

// The README's session: a sealed box for QTC 0.71, then a vented one of
// 24 L with one 5 cm duct (Fb 37.865 Hz in the log).
const char* const kSession = reference::wf200_readme_session;
constexpr double kFb = 37.8650017;
constexpr double kVb = 24;

double Number(const std::smatch& m, int i) { return std::stod(m[i].str()); }

TEST(CurvasBuild, TheReadmeWooferBuiltAsDrawn) {
  TempDir dir;
  const Outcome session = RunProgram({.argv = {CALCAIXA_BINARY}, .dir = dir.path,
                                      .input_bytes = kSession, .timeout = std::chrono::seconds(20)});
  ASSERT_EQ(session.status, 0) << session.err;
  const Outcome r = RunProgram(
      {.argv = {CALCAIXA_CURVAS_BINARY, "--profundidade", "30", "--duto", "fenda", "--recorte",
                "185", "--chapa", "2750x1830", "--csv-cortes", "cortes.csv", "WF200     .rtf"},
       .dir = dir.path,
       .timeout = std::chrono::seconds(30)});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");

  // One box line per design, both 30 cm deep outside and 26.4 cm inside
  // (two 18 mm walls).
  const std::regex box(
      R"(    caixa: externas ([0-9.]+) × ([0-9.]+) × 30\.0 cm, internas ([0-9.]+) × ([0-9.]+) × 26\.4 cm\n)");
  std::vector<std::smatch> boxes;
  for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), box); it != std::sregex_iterator(); ++it)
    boxes.push_back(*it);
  ASSERT_EQ(boxes.size(), 2u) << r.out;
  for (const std::smatch& m : boxes) {
    EXPECT_NEAR(Number(m, 1) - Number(m, 3), 3.6, 0.11);
    EXPECT_NEAR(Number(m, 2) - Number(m, 4), 3.6, 0.11);
  }
  // The vented box holds 24 L plus its slot: more than the 24 L alone.
  EXPECT_GT(Number(boxes[1], 3) * Number(boxes[1], 4) * 26.4 / 1000, kVb);

  // The slot spans the vented box's inner width and, with its own end
  // correction (the wall doubles it: 0.74 x 2 sqrt(2 S / pi)), tunes the
  // 24 L to the logged Fb: c / (2 pi) sqrt(S / (V (L + e))).
  std::smatch slot;
  ASSERT_TRUE(std::regex_search(r.out, slot, std::regex(R"(duto: fenda ([0-9.]+) × ([0-9.]+) cm, L ([0-9.]+) cm)")))
      << r.out;
  const double h = Number(slot, 1), w = Number(slot, 2), l = Number(slot, 3);
  EXPECT_DOUBLE_EQ(w, Number(boxes[1], 3));
  const double s = h * w;
  const double e = 0.74 * 2 * std::sqrt(2 * s / std::numbers::pi);
  const double c = std::sqrt(23600.0 * 16000 * std::numbers::pi);  // cm/s
  const double f = c / (2 * std::numbers::pi) * std::sqrt(s / (kVb * 1000 * (l + e)));
  EXPECT_NEAR(f, kFb, 0.02 * kFb);
  // 51.6 cm does not lie straight on a 26.4 cm deep floor: said, with the fold.
  EXPECT_NE(r.out.find("aviso: a fenda não cabe reta no fundo da caixa"), std::string::npos) << r.out;
  // The sealed box is 22 cm wide outside: 184 mm inside, no room for 185 mm.
  EXPECT_NE(r.out.find("aviso: o recorte do alto-falante não cabe na face interna do defletor"),
            std::string::npos);

  // The page: both baffles and the one sheet drawn.
  const std::string html = ReadNeededFile(dir.path / "WF200     .html");
  EXPECT_EQ(std::count(html.begin(), html.end(), '\0'), 0);
  int baffles = 0;
  for (std::size_t at = html.find("<figure class=\"defletor\">"); at != std::string::npos;
       at = html.find("<figure class=\"defletor\">", at + 1))
    ++baffles;
  EXPECT_EQ(baffles, 2);
  EXPECT_NE(html.find(">Ø 185 mm</text>"), std::string::npos);
  EXPECT_NE(html.find("<section class=\"chapas\">"), std::string::npos);
  EXPECT_NE(html.find("1 chapa de 2750 × 1830\u00a0mm (serra 3\u00a0mm)"), std::string::npos);

  // The cut list: 6 panels of the sealed box, 7 of the vented one (its slot
  // board), each inside the sheet; the vented box's front is its outer
  // width by its outer height.
  const std::vector<std::string> rows = Lines(ReadNeededFile(dir.path / "cortes.csv"));
  ASSERT_EQ(rows.size(), 14u);
  EXPECT_EQ(rows[0], "projeto,peca,quantidade,comprimento_mm,largura_mm,espessura_mm,chapa,x_mm,y_mm,girada");
  for (std::size_t i = 1; i < rows.size(); ++i) {
    std::vector<std::string> cells = Cells(rows[i]);
    ASSERT_EQ(cells.size(), 10u) << rows[i];
    EXPECT_EQ(cells[2], "1");
    EXPECT_EQ(cells[5], "18.0");
    EXPECT_EQ(cells[6], "1");
    const bool turned = cells[9].starts_with("1");
    const double along = std::stod(turned ? cells[4] : cells[3]);
    const double across = std::stod(turned ? cells[3] : cells[4]);
    EXPECT_LE(std::stod(cells[7]) + along, 2750.05) << rows[i];
    EXPECT_LE(std::stod(cells[8]) + across, 1830.05) << rows[i];
  }
  std::smatch front;
  const std::string all = ReadNeededFile(dir.path / "cortes.csv");
  ASSERT_TRUE(std::regex_search(all, front, std::regex(R"(PROJETO 2,frente,1,([0-9.]+),([0-9.]+),)")));
  EXPECT_NEAR(Number(front, 1), 10 * Number(boxes[1], 2), 0.5);
  EXPECT_NEAR(Number(front, 2), 10 * Number(boxes[1], 1), 0.5);
}

}  // namespace
