// calcaixa-curvas as a user runs it: the real calcaixa writes a log from a
// keyboard script in a fresh directory, and the companion reads it. The
// CSV is checked against the model called here, the console's exact F3
// against the CSV rows around -3 dB; bad inputs, usage errors and random
// sessions (with drivers and answers the dialogue never refuses) too.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "logread/design_log_reader.h"
#include "report/wording.h"
#include "design/vented_box.h"
#include "box_closed_forms.h"
#include "test_process.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;


double Number(const std::string& s) {
  double v = NAN;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  EXPECT_TRUE(ec == std::errc() && end == s.data() + s.size()) << "not a number: \"" << s << "\"";
  return v;
}

// Whether a figure the program printed in full agrees with one worked out
// here another way: within 1e-9, relative past 1.
bool Near(double got, double want) {
  return std::fabs(got - want) <= 1e-9 * std::max(1.0, std::fabs(want));
}

// The number after `key` in `line` ("F3 exato 45.2 Hz" -> 45.2).
double NumberAfter(const std::string& line, const std::string& key) {
  const std::size_t at = line.find(key);
  if (at == std::string::npos) return NAN;
  const std::size_t start = at + key.size();
  const std::size_t end = line.find(' ', start);
  return Number(line.substr(start, end - start));
}

// The log calcaixa leaves in `dir` (the one .rtf not starting with "tab_").
fs::path LogIn(const fs::path& dir) {
  for (const std::string& name : FileNames(dir)) {
    if (name.ends_with(".rtf") && !name.starts_with("tab_")) return dir / name;
  }
  return {};
}

// Inside the SVG parts of a page no number may be a not-a-number or an
// infinity: no geometric attribute (coordinates, sizes, paths, points)
// holds "nan" or "inf" in any case, and no word "nan", "inf" or "infinity"
// stands anywhere in them. Returns the number of SVG parts.
int ExpectFiniteSvg(const std::string& html, const std::string& what) {
  const auto lower = [](std::string t) {
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
  };
  const auto is_letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  static const std::vector<std::string> geometric = {
      "x", "y", "x1", "y1", "x2", "y2", "cx", "cy", "r", "rx", "ry", "width", "height",
      "points", "d", "transform", "viewbox", "stroke-width", "font-size", "dx", "dy"};
  std::size_t at = 0;
  int svgs = 0;
  while ((at = html.find("<svg", at)) != std::string::npos) {
    ++svgs;
    const std::size_t end = html.find("</svg>", at);
    if (end == std::string::npos) {
      ADD_FAILURE() << what << ": <svg> without </svg>";
      break;
    }
    const std::string svg = lower(html.substr(at, end - at));
    for (std::size_t v = 0; (v = svg.find("=\"", v)) != std::string::npos; ++v) {
      std::size_t n = v;
      while (n > 0 && (is_letter(svg[n - 1]) || std::isdigit(static_cast<unsigned char>(svg[n - 1])) ||
                       svg[n - 1] == '-')) {
        --n;
      }
      const std::string name = svg.substr(n, v - n);
      const std::size_t close = svg.find('"', v + 2);
      const std::string value = svg.substr(v + 2, close - v - 2);
      if (std::find(geometric.begin(), geometric.end(), name) == geometric.end()) continue;
      EXPECT_EQ(value.find("nan"), std::string::npos) << what << ": " << name << "=" << value.substr(0, 200);
      EXPECT_EQ(value.find("inf"), std::string::npos) << what << ": " << name << "=" << value.substr(0, 200);
    }
    for (const std::string word : {"nan", "inf"}) {
      for (std::size_t w = 0; (w = svg.find(word, w)) != std::string::npos; ++w) {
        const bool before = w > 0 && is_letter(svg[w - 1]);
        const std::size_t after_at = w + word.size();
        const bool after = after_at < svg.size() && is_letter(svg[after_at]) &&
                           svg.compare(after_at, 5, "inity") != 0;
        EXPECT_TRUE(before || after) << what << ": \"" << svg.substr(w > 40 ? w - 40 : 0, 90) << "\"";
      }
    }
    at = end;
  }
  return svgs;
}

// The five-design session of the test data: three sealed (QTC 0.5, 0.707,
// 1.1) and two vented (the suggested volume and twice it).
class FiveDesigns : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(RunFiveDesignSession(dir.path));
    log = LogIn(dir.path);
    ASSERT_EQ(log.filename().string(), kFiveDesignLog);
  }
  TempDir dir;
  fs::path log;
};

TEST_F(FiveDesigns, CsvAgreesWithTheCircuitAndTheConsoleF3LiesBetweenItsRows) {
  const Outcome r = RunCurvas(dir.path, {"--csv", "curvas.csv", log.filename().string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_GT(ExpectFiniteSvg(ReadFile(dir.path / "WOOF8     .html"), "WOOF8"), 0);

  const DesignLogRead read = read_design_log(ReadFile(log));
  ASSERT_TRUE(read.ok);
  ASSERT_EQ(read.designs.size(), 5u);
  const Driver driver{read.driver.fs, read.driver.qts, read.driver.vas, read.driver.qes};
  ASSERT_EQ(driver.fs, 30.0);

  const std::vector<std::string> rows = Lines(ReadFile(dir.path / "curvas.csv"));
  std::string header = "f_hz";
  for (int n = 1; n <= 5; ++n) {
    const std::string p = ",p" + std::to_string(n) + "_";
    header += p + "db" + p + "db_min" + p + "db_max" + p + "atraso_ms" + p + "z";
  }
  // Then the level at the evaluated power (1 W without options) of each.
  for (int n = 1; n <= 5; ++n) header += ",p" + std::to_string(n) + "_spl_db";
  ASSERT_EQ(rows.size(), 202u);
  EXPECT_EQ(rows[0], header);

  // Every row against the circuit with the default QL 7: the data-sheet
  // driver for the curves, the 27 drivers of the default 15 % spread for the
  // band.
  const std::vector<Driver> spread_drivers = ClosedFormSpread(driver, 15);
  std::vector<std::vector<double>> db(5), f_of_row;
  std::vector<double> freqs;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::vector<std::string> cells = Cells(rows[i]);
    ASSERT_EQ(cells.size(), 31u) << rows[i];
    const double f = Number(cells[0]);
    const double expected_f = std::pow(10.0, 1.0 + static_cast<double>(i - 1) / 100);
    EXPECT_NEAR(f, expected_f, expected_f * 1e-12) << "row " << i;
    freqs.push_back(f);
    for (int k = 0; k < 5; ++k) {
      const LoggedDesign& d = read.designs[k];
      Box box;
      box.kind = d.kind == LoggedKind::sealed ? BoxKind::sealed : BoxKind::vented;
      box.vb = d.vb;
      box.fb = d.fb;
      double lo = HUGE_VAL, hi = -HUGE_VAL;
      for (const Driver& spread : spread_drivers) {
        const double v = ClosedFormDb(spread, box, 7, f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
      const double expected[5] = {ClosedFormDb(driver, box, 7, f), lo, hi,
                                  ClosedFormDelayMs(driver, box, 7, f),
                                  ClosedFormImpedance(driver, box, 7, f)};
      for (int c = 0; c < 5; ++c) {
        const std::string& cell = cells[1 + 5 * k + c];
        ASSERT_FALSE(cell.empty()) << "row " << i << " design " << k + 1 << " column " << c;
        EXPECT_TRUE(Near(Number(cell), expected[c]))
            << "row " << i << " design " << k + 1 << " column " << c << ": " << cell << ", not "
            << expected[c];
      }
      db[k].push_back(Number(cells[1 + 5 * k]));
    }
  }
  EXPECT_EQ(freqs.front(), 10.0);
  EXPECT_EQ(freqs.back(), 1000.0);

  // The console: for each design its label, then its exact F3, which lies
  // between the two rows around the highest -3 dB crossing (within the
  // 0.05 Hz of its one printed decimal).
  const std::vector<std::string> lines = Lines(r.out);
  const char* labels[5] = {"PROJETO 1 — selada, QTC 0.50, Vb 54.7 L",
                           "PROJETO 2 — selada, QTC 0.71, Vb 16.2 L",
                           "PROJETO 3 — selada, QTC 1.10, Vb 5.4 L",
                           "PROJETO 4 — dutada, Vb 30.0 L, Fb 31.7 Hz",
                           "PROJETO 5 — dutada, Vb 60.0 L, Fb 26.3 Hz"};
  EXPECT_EQ(lines.front(), "Alto-falante WOOF8: VAS 40.0 L, QTS 0.380, FS 30.0 Hz, QES 0.420");
  EXPECT_EQ(lines.back(), "Relatório: WOOF8     .html");
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(labels[k]);
    const auto it = std::find(lines.begin(), lines.end(), std::string("  ") + labels[k]);
    ASSERT_NE(it, lines.end()) << r.out;
    ASSERT_NE(it + 1, lines.end());
    const std::string& figures = *(it + 1);
    const double f3 = NumberAfter(figures, "F3 exato ");
    ASSERT_FALSE(std::isnan(f3)) << figures;
    int crossing = -1;
    for (std::size_t i = 0; i + 1 < db[k].size(); ++i) {
      if (db[k][i] <= -3 && db[k][i + 1] > -3) crossing = static_cast<int>(i);
    }
    ASSERT_GE(crossing, 0);
    EXPECT_GE(f3, freqs[crossing] - 0.05) << figures;
    EXPECT_LE(f3, freqs[crossing + 1] + 0.05) << figures;
    // The spread range holds the data-sheet F3.
    const double lo = NumberAfter(figures, "Hz ("), hi = NumberAfter(figures, " a ");
    EXPECT_LE(lo, f3 + 0.05) << figures;
    EXPECT_GE(hi, f3 - 0.05) << figures;
    EXPECT_NE(figures.find("com ±15 %)"), std::string::npos) << figures;
  }
}

TEST_F(FiveDesigns, OptionsReachTheCurvesAndOutputNameAndEqualsForm) {
  const Outcome r = RunCurvas(dir.path, {"--tolerancia=0", "--ql", "inf", "--parede=12.5", "-o",
                                  "saida.html", "--csv=c.csv", log.filename().string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir.path / "saida.html"));
  EXPECT_FALSE(fs::exists(dir.path / "WOOF8     .html"));
  const std::vector<std::string> rows = Lines(ReadFile(dir.path / "c.csv"));
  ASSERT_EQ(rows.size(), 202u);
  const DesignLogRead read = read_design_log(ReadFile(log));
  const Driver driver{read.driver.fs, read.driver.qts, read.driver.vas, read.driver.qes};
  Box box{BoxKind::vented, read.designs[3].vb, read.designs[3].fb};
  for (std::size_t i = 1; i < rows.size(); i += 37) {
    const std::vector<std::string> cells = Cells(rows[i]);
    const double f = Number(cells[0]);
    // No spread: empty band cells; lossless vented box.
    EXPECT_EQ(cells[1 + 5 * 3 + 1], "");
    EXPECT_EQ(cells[1 + 5 * 3 + 2], "");
    EXPECT_TRUE(Near(Number(cells[1 + 5 * 3]),
                     ClosedFormDb(driver, box, std::numeric_limits<double>::infinity(), f)))
        << cells[1 + 5 * 3];
  }
  EXPECT_EQ(r.out.find("com ±"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Relatório: saida.html"), std::string::npos) << r.out;
}

// Each bad input gives its one line and status 2, nothing is written for
// it, and the good log among them is still reported.
TEST_F(FiveDesigns, BadInputsAreRefusedOneByOneAndTheGoodLogIsStillReported) {
  WriteFile(dir.path / "vazio.rtf", "");
  WriteFile(dir.path / "leia.txt", "Este arquivo explica o calcaixa.\n");
  fs::copy_file(fs::path(CALCAIXA_TESTDATA) / "e2e" / "table_wf200" / "expected" / "files" /
                    "tab_WF200     .rtf",
                dir.path / "tab_WF200     .rtf");
  fs::create_directory(dir.path / "pasta.rtf");
  WriteFile(dir.path / "grande.rtf", "");
  fs::resize_file(dir.path / "grande.rtf", (std::uintmax_t{64} << 20) + 1);  // sparse
  const std::string good = log.filename().string();
  const std::set<std::string> before = FileNames(dir.path);

  const Outcome r = RunCurvas(dir.path, {"falta.rtf", "vazio.rtf", "leia.txt", "tab_WF200     .rtf",
                                  "pasta.rtf", "grande.rtf", good});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "calcaixa-curvas: falta.rtf: No such file or directory\n"
            "calcaixa-curvas: vazio.rtf: arquivo vazio (linha 1)\n"
            "calcaixa-curvas: leia.txt: não é um registro de projetos do calcaixa (linha 1)\n"
            // A quick table is only skipped: the status is the others'.
            "calcaixa-curvas: tab_WF200     .rtf: é uma tabela de cálculo rápido, não um "
            "registro de projetos; fica de fora\n"
            "calcaixa-curvas: pasta.rtf: Is a directory\n"
            "calcaixa-curvas: grande.rtf: arquivo grande demais para um registro (mais de 64 "
            "MiB)\n");
  std::set<std::string> expected = before;
  expected.insert("WOOF8     .html");
  EXPECT_EQ(FileNames(dir.path), expected);
  EXPECT_NE(r.out.find("Relatório: WOOF8     .html"), std::string::npos) << r.out;
}

TEST_F(FiveDesigns, LogCutShortWarnsAndReportsTheCompleteDesigns) {
  const std::string bytes = ReadFile(log);
  // Killed while the fifth design was being logged: its heading is line 42 (14 header lines, three sealed blocks of 6, one vented of 9).
  const std::size_t fifth = bytes.find(" PROJETO  5)");
  ASSERT_NE(fifth, std::string::npos);
  WriteFile(dir.path / "cortado.rtf", bytes.substr(0, fifth + 60));
  const Outcome r = RunCurvas(dir.path, {"--csv", "c.csv", "cortado.rtf"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "calcaixa-curvas: cortado.rtf: aviso: o último projeto está incompleto (linha 42)\n");
  EXPECT_TRUE(fs::exists(dir.path / "cortado.html"));
  EXPECT_NE(r.out.find("PROJETO 4 — dutada"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("PROJETO 5"), std::string::npos) << r.out;
  EXPECT_EQ(Cells(Lines(ReadFile(dir.path / "c.csv"))[0]).size(), 1 + 4 * 6u);
}

TEST(CurvasCli, LogWithoutDesignsGivesAReportAndStatusZero) {
  TempDir dir;
  // Input ends at the design menu: the log holds only its header.
  const Outcome calc = RunIn(dir.path, {CALCAIXA_BINARY}, "vazio\n30\n0.35\n40\n0.5\n");
  const fs::path log = LogIn(dir.path);
  ASSERT_FALSE(log.empty()) << calc.err;
  const Outcome r = RunCurvas(dir.path, {"--csv", "c.csv", log.filename().string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "Alto-falante vazio: VAS 30.0 L, QTS 0.350, FS 40.0 Hz, QES 0.500\n"
            "  nenhum projeto completo no registro: nada a desenhar\n"
            "Relatório: vazio     .html\n");
  // The page names the driver and says there is nothing to draw.
  const std::string page = ReadFile(dir.path / "vazio     .html");
  EXPECT_NE(page.find("vazio"), std::string::npos);
  EXPECT_NE(page.find("nada para desenhar"), std::string::npos);
  const std::vector<std::string> rows = Lines(ReadFile(dir.path / "c.csv"));
  ASSERT_EQ(rows.size(), 202u);
  EXPECT_EQ(rows[0], "f_hz");
  EXPECT_EQ(rows[201], "1000");
}

TEST(CurvasCliSlow, HelpVersionAndAUsageError) {
  TempDir dir;
  WriteFile(dir.path / "a.rtf", "x");
  WriteFile(dir.path / "b.rtf", "x");
  const Outcome help = RunCurvas(dir.path, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Uso: calcaixa-curvas [opções] LOG...\n")) << help.out;
  for (const char* option : {"-o ARQUIVO", "--csv ARQUIVO", "--ql Q", "--tolerancia P",
                             "--parede MM", "--projetos LISTA", "--sd CM2", "--xmax MM", "--pe W",
                             "--potencia W", "--vel-max M/S", "--re OHM", "--corte HZ",
                             "--deslocamento L", "--help", "--version", "Situação de saída"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(help.err, "");

  const Outcome version = RunCurvas(dir.path, {"--version"});
  EXPECT_EQ(version.status, 0);
  const std::vector<std::string> v = Lines(version.out);
  ASSERT_EQ(v.size(), 3u) << version.out;
  EXPECT_EQ(v[0], std::string("calcaixa-curvas ") + CALCAIXA_VERSION);
  // The third line says which report this build writes.
  EXPECT_EQ(v[2], CALCAIXA_LIVE_PAGE
                      ? "Relatório vivo: o modelo do programa roda na própria página."
                      : "Relatório estático: compilado sem o emscripten, a página não recalcula.");

  // A usage error: the message and the hint on the error stream, status 2,
  // nothing written (every message is checked in curvas_command_line_test).
  const Outcome r = RunCurvas(dir.path, {"--cores", "a.rtf"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "calcaixa-curvas: opção desconhecida: --cores\n"
                   "Use 'calcaixa-curvas --help' para ver as opções.\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(FileNames(dir.path), (std::set<std::string>{"a.rtf", "b.rtf"}));
}

TEST_F(FiveDesigns, ReportNeverReplacesTheLogAndAnUnwritableDirectoryIsReported) {
  const std::string good = log.filename().string();
  const std::string bytes = ReadFile(log);
  const Outcome same = RunCurvas(dir.path, {"-o", good, good});
  EXPECT_EQ(same.status, 2);
  EXPECT_EQ(same.err, "calcaixa-curvas: " + good +
                          ": não foi possível gravar: é o próprio registro lido\n");
  EXPECT_EQ(ReadFile(log), bytes);

  const Outcome missing_dir = RunCurvas(dir.path, {"-o", "nao/existe.html", good});
  EXPECT_EQ(missing_dir.status, 2);
  EXPECT_EQ(missing_dir.err,
            "calcaixa-curvas: nao/existe.html: não foi possível gravar: No such file or "
            "directory\n");
  fs::create_directory(dir.path / "pasta");
  const Outcome onto_dir = RunCurvas(dir.path, {"--csv", "pasta", good});
  EXPECT_EQ(onto_dir.status, 2);
  EXPECT_EQ(onto_dir.err, "calcaixa-curvas: pasta: não foi possível gravar: Is a directory\n");
  EXPECT_TRUE(fs::is_directory(dir.path / "pasta"));
  // No temporary file is left behind.
  for (const std::string& name : FileNames(dir.path)) {
    EXPECT_FALSE(name.starts_with(".calcaixa-curvas")) << name;
  }
}

// Keyboard scripts of random sessions: drivers with QTS 0, QES 0, tiny and
// huge VAS, negative and zero answers; sealed and vented designs with
// volumes and ducts of every size. Whatever the log holds, the companion
// reports it (status 0), every design either drawn or given a reason, and
// no number it writes is infinite or not a number.
float AnswerValue(const std::string& answer) {
  double v = 0;
  std::from_chars(answer.data(), answer.data() + answer.size(), v);
  return static_cast<float>(v);
}

std::string RandomSession(std::mt19937& rng, int index) {
  const auto pick = [&](const std::vector<std::string>& options) {
    return options[std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(rng)];
  };
  std::string s = "r" + std::to_string(index) + "\n";
  const std::string vas = pick({"40", "1E-30", "1E+30", "0", "-5", "12.5", "200"});
  const std::string qts = pick({"0.38", "0", "0.2", "1.5", "-0.3", "0.707", "1E-30"});
  const std::string fs = pick({"30", "0", "-20", "1E+30", "55", "1E-30"});
  s += vas + "\n" + qts + "\n" + fs + "\n";
  s += pick({"0", "0.42", "0.3", "-1", "5", "1E+30"}) + "\n";  // QES
  const int designs = std::uniform_int_distribution<int>(1, 4)(rng);
  for (int k = 0; k < designs; ++k) {
    if (rng() % 2 == 0) {
      s += "1\n" + pick({"0.5", "0.707", "1.1", "0", "-1", "0.2", "1E+30", "2"}) + "\n";
    } else {
      const std::string volume = pick({",", "20", "0", "-10", "1E-30", "1E+30", "100"});
      s += "2\n" + volume + "\n";
      // The dialogue asks for the duct again while its length comes out
      // zero or below: a random duct first, then ones the same arithmetic
      // accepts (a negative count gives a not-a-number length, which is
      // accepted).
      const float vb = volume == "," ? vented_suggested_volume(AnswerValue(vas), AnswerValue(qts))
                                     : AnswerValue(volume);
      const float fb = vented_response(vb, AnswerValue(vas), AnswerValue(qts), AnswerValue(fs)).fb;
      std::vector<std::pair<std::string, std::string>> ducts = {
          {pick({"0", "-1", "1E-30", "1E+30", "3", "7.5", "15", "0.001"}),
           pick({"1", "2", "0", "-1", "4"})},
          {"1E+6", "1"}, {"1", "1"}, {"1", "-1"}};
      for (const auto& [dport, qt] : ducts) {
        s += dport + "\n" + qt + "\n";
        const float lport = duct_length(AnswerValue(dport), static_cast<int32_t>(AnswerValue(qt)),
                                        fb, vb).lport;
        if (!(lport <= 0.0f)) break;
      }
    }
    s += (k + 1 < designs ? "2\n" : "1\n");
  }
  s += "0\n";
  return s;
}

TEST(CurvasCliSlow, RandomSessionsGiveAReportOrAReasonForEveryDesign) {
  std::mt19937 rng(20261213);
  for (int i = 0; i < 10; ++i) {
    TempDir dir;
    const std::string keys = RandomSession(rng, i);
    SCOPED_TRACE("session:\n" + keys);
    RunIn(dir.path, {CALCAIXA_BINARY}, keys);
    const fs::path log = LogIn(dir.path);
    ASSERT_FALSE(log.empty());
    const DesignLogRead read = read_design_log(ReadFile(log));
    ASSERT_TRUE(read.ok) << log_error_text(read.error);

    const Outcome r = RunCurvas(dir.path, {"--csv", "c.csv", log.filename().string()});
    ASSERT_EQ(r.status, 0) << r.err;
    SCOPED_TRACE("summary:\n" + r.out);
    const std::string report = ReadFile(dir.path / (log.stem().string() + ".html"));
    ASSERT_FALSE(report.empty());
    const int svgs = ExpectFiniteSvg(report, log.filename().string());

    // Every design: its label, then its figures or the reason.
    const std::vector<std::string> lines = Lines(r.out);
    bool any_drawn = false;
    for (const LoggedDesign& d : read.designs) {
      const std::string head = "  PROJETO " + std::to_string(d.number) + " — ";
      const auto it = std::find_if(lines.begin(), lines.end(),
                                   [&](const std::string& l) { return l.starts_with(head); });
      ASSERT_NE(it, lines.end()) << head;
      ASSERT_NE(it + 1, lines.end());
      const std::string& next = *(it + 1);
      const bool drawn = next.starts_with("    F3 exato ") || next.starts_with("    sem F3 exato");
      EXPECT_TRUE(drawn || (next.starts_with("    não desenhado: ") && next.size() > 25)) << next;
      any_drawn = any_drawn || drawn;
    }
    // A design drawn means plots on the page.
    if (any_drawn) {
      EXPECT_GT(svgs, 0);
    }
    // Every CSV cell is empty or a finite number.
    const std::vector<std::string> rows = Lines(ReadFile(dir.path / "c.csv"));
    ASSERT_EQ(rows.size(), 202u);
    EXPECT_EQ(Cells(rows[0]).size(), 1 + 6 * read.designs.size());
    for (std::size_t row = 1; row < rows.size(); ++row) {
      for (const std::string& cell : Cells(rows[row])) {
        if (cell.empty()) continue;
        EXPECT_TRUE(std::isfinite(Number(cell))) << "row " << row << ": " << cell;
      }
    }
    for (const char* word : {"nan", "inf", "NAN", "INF"}) {
      EXPECT_EQ(ReadFile(dir.path / "c.csv").find(word), std::string::npos);
    }
  }
}

}  // namespace

namespace {

// The designs the summary names, by their PROJETO numbers.
std::vector<int> SummaryDesigns(const std::string& out) {
  std::vector<int> numbers;
  for (const std::string& line : Lines(out))
    if (line.starts_with("  PROJETO ")) numbers.push_back(std::atoi(line.c_str() + 10));
  return numbers;
}

}  // namespace

TEST_F(FiveDesigns, ChosenDesignsAloneReachThePageTheCsvAndTheSummary) {
  const Outcome r =
      RunCurvas(dir.path, {"--projetos", "2,4-5", "--csv", "c.csv", log.filename().string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(SummaryDesigns(r.out), (std::vector<int>{2, 4, 5}));
  const std::string header = Lines(ReadFile(dir.path / "c.csv"))[0];
  EXPECT_TRUE(header.starts_with("f_hz,p2_db,")) << header;
  EXPECT_EQ(header.find("p1_"), std::string::npos);
  EXPECT_EQ(header.find("p3_"), std::string::npos);
  EXPECT_TRUE(header.ends_with(",p2_spl_db,p4_spl_db,p5_spl_db")) << header;
  const std::string page = ReadFile(dir.path / "WOOF8     .html");
  EXPECT_EQ(page.find("PROJETO 1 "), std::string::npos);
  EXPECT_NE(page.find("PROJETO 4 "), std::string::npos);

  // None of the chosen designs in the log: one line, status 2, and the
  // report of the designs above is left as it was.
  const Outcome none = RunCurvas(dir.path, {"--projetos", "6-9", log.filename().string()});
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "calcaixa-curvas: WOOF8     .rtf: nenhum dos projetos pedidos com "
                      "--projetos está no registro (que tem 5 projetos)\n");
  EXPECT_EQ(ReadFile(dir.path / "WOOF8     .html"), page);
}

// A log of 60 designs: the first 50 are shown and the summary and the page
// say how to see the others.
TEST(CurvasCli, ALongLogShowsItsFirstFiftyDesignsAndSaysSo) {
  TempDir dir;
  std::string keys = "LONG\n40\n0.38\n30\n0.42\n";
  for (int i = 0; i < 60; ++i) keys += std::string("1\n0.8\n") + (i < 59 ? "2\n" : "1\n0\n");
  const Outcome session = RunIn(dir.path, {CALCAIXA_BINARY}, keys);
  ASSERT_EQ(session.status, 0) << session.err;
  const Outcome r = RunCurvas(dir.path, {"--csv", "c.csv", "LONG      .rtf"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<int> first_fifty;
  for (int n = 1; n <= 50; ++n) first_fifty.push_back(n);
  EXPECT_EQ(SummaryDesigns(r.out), first_fifty);
  const std::string note =
      "o registro tem 60 projetos; aparecem só os 50 primeiros (escolha outros com --projetos, "
      "como --projetos 51-100)";
  EXPECT_NE(r.out.find("  " + note + "\n"), std::string::npos) << r.out;
  EXPECT_NE(ReadFile(dir.path / "LONG      .html").find(note), std::string::npos);
  EXPECT_EQ(Cells(Lines(ReadFile(dir.path / "c.csv"))[0]).size(), 1 + 6 * 50u);

  const Outcome rest = RunCurvas(dir.path, {"--projetos", "51-100", "LONG      .rtf"});
  ASSERT_EQ(rest.status, 0) << rest.err;
  std::vector<int> last_ten;
  for (int n = 51; n <= 60; ++n) last_ten.push_back(n);
  EXPECT_EQ(SummaryDesigns(rest.out), last_ten);
  EXPECT_EQ(rest.out.find("aparecem só"), std::string::npos) << rest.out;
}

// The power the level is shown at: the amplifier's, else the driver's
// rating, else 1 W.
TEST_F(FiveDesigns, ThePowerEvaluatedIsTheAmplifiersOrTheRating) {
  struct Case {
    std::vector<std::string> options;
    std::string level;
  };
  const std::vector<Case> cases = {
      {{}, "    sensibilidade 86.0 dB (1 W, 1 m)\n"},
      {{"--pe", "100"}, "    sensibilidade 86.0 dB (1 W, 1 m); 106.0 dB a 100 W\n"},
      {{"--pe", "100", "--potencia", "50"}, "    sensibilidade 86.0 dB (1 W, 1 m); 103.0 dB a 50 W\n"},
      {{"--re", "6.2"}, "    sensibilidade 86.0 dB (1 W, 1 m), 87.2 dB a 2.83 V\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.options;
    args.push_back(log.filename().string());
    const Outcome r = RunCurvas(dir.path, args);
    ASSERT_EQ(r.status, 0) << r.err;
    // One such line for each of the five designs.
    std::size_t count = 0;
    for (std::size_t at = 0; (at = r.out.find(c.level, at)) != std::string::npos; at += c.level.size())
      ++count;
    EXPECT_EQ(count, 5u) << r.out;
  }
}
