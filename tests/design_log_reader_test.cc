// Reading design logs back: the worked-example log (as the program writes
// it, CR LF, and with LF line ends), logs cut short at every byte, files
// that are not logs, and the texts the program gives infinities and
// not-a-numbers.
#include "logread/design_log_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string WorkedExample() {
  return ReadFile(fs::path(CALCAIXA_TESTDATA) / "curvas" / "worked_example.rtf");
}

std::string WithoutCr(std::string s) {
  std::erase(s, '\r');
  return s;
}

// Byte offset of the start of line `n` (from 1).
std::size_t LineStart(const std::string& bytes, int n) {
  std::size_t at = 0;
  for (int i = 1; i < n; ++i) at = bytes.find('\n', at) + 1;
  return at;
}

// `bytes` with line `n` (from 1, without its line end) replaced.
std::string ReplaceLine(const std::string& bytes, int n, const std::string& text) {
  const std::size_t start = LineStart(bytes, n);
  std::size_t end = bytes.find('\n', start);
  if (end > start && bytes[end - 1] == '\r') --end;
  return bytes.substr(0, start) + text + bytes.substr(end);
}

void ExpectWorkedExample(const DesignLogRead& r) {
  ASSERT_TRUE(r.ok) << r.error << " (linha " << r.error_line << ")";
  EXPECT_EQ(r.driver.code, "abc       ");
  EXPECT_EQ(r.driver.vas, 30.0);
  EXPECT_EQ(r.driver.qts, static_cast<double>(0.355f));
  EXPECT_EQ(r.driver.fs, 40.0);
  EXPECT_EQ(r.driver.qes, 0.5);
  EXPECT_EQ(r.driver.ebp, 80.0);
  EXPECT_EQ(r.cut_short_line, 0);
  ASSERT_EQ(r.designs.size(), 2u);

  const LoggedDesign& s = r.designs[0];
  EXPECT_EQ(s.number, 1);
  EXPECT_EQ(s.kind, LoggedKind::sealed);
  EXPECT_EQ(s.kind_number, 1);
  EXPECT_EQ(s.line, 15);
  EXPECT_EQ(s.vb_ideal, 10.0);
  EXPECT_EQ(s.vb, 10.0);
  // Nine digits bring back the exact 32-bit values the dialogue stored.
  EXPECT_EQ(s.qtc, static_cast<double>(0.71f));
  EXPECT_EQ(s.r, static_cast<double>(0.000287847186f));
  EXPECT_EQ(s.f3, static_cast<double>(80.0039673f));

  const LoggedDesign& v = r.designs[1];
  EXPECT_EQ(v.number, 2);
  EXPECT_EQ(v.kind, LoggedKind::vented);
  EXPECT_EQ(v.kind_number, 1);
  EXPECT_EQ(v.line, 21);
  EXPECT_EQ(v.vb_ideal, static_cast<double>(16.9529095f));
  EXPECT_EQ(v.vb, 50.0);
  EXPECT_EQ(v.r, static_cast<double>(-3.41670465f));
  EXPECT_EQ(v.f3, static_cast<double>(31.9680004f));
  EXPECT_EQ(v.fb, static_cast<double>(34.288002f));
  EXPECT_EQ(v.qt, 1);
  EXPECT_EQ(v.dport, 5.0);
  EXPECT_EQ(v.lport, static_cast<double>(6.33685493f));
}

TEST(DesignLogReader, WorkedExampleWithCrLfAndWithLf) {
  const std::string crlf = WorkedExample();
  ASSERT_NE(crlf.find("\r\n"), std::string::npos);
  ExpectWorkedExample(read_design_log(crlf));
  ExpectWorkedExample(read_design_log(WithoutCr(crlf)));
}

// The run killed at any byte after the header: the complete blocks are
// kept and the heading of the incomplete one is named. A block is complete
// once the blank of its last record is there (its line end may be missing).
TEST(DesignLogReader, CutShortAtEveryByteKeepsTheCompleteDesigns) {
  for (const std::string& full : {WorkedExample(), WithoutCr(WorkedExample())}) {
    const std::size_t header_end = LineStart(full, 15);
    const std::size_t block1_last = LineStart(full, 20);  // S6's blank
    const std::size_t block2_start = LineStart(full, 21);
    const std::size_t block2_last = LineStart(full, 29);  // V9's blank
    for (std::size_t size = header_end; size <= full.size(); ++size) {
      SCOPED_TRACE("size " + std::to_string(size));
      const DesignLogRead r = read_design_log(std::string_view(full).substr(0, size));
      ASSERT_TRUE(r.ok) << r.error << " (linha " << r.error_line << ")";
      std::size_t designs = 0;
      int cut = 0;
      if (size == header_end) {
        designs = 0;
      } else if (size <= block1_last) {
        cut = 15;
      } else if (size <= block2_start) {
        designs = 1;
      } else if (size <= block2_last) {
        designs = 1;
        cut = 21;
      } else {
        designs = 2;
      }
      EXPECT_EQ(r.designs.size(), designs);
      EXPECT_EQ(r.cut_short_line, cut);
      if (designs >= 1) {
        EXPECT_EQ(r.designs[0].vb, 10.0);
      }
    }
  }
}

TEST(DesignLogReader, HeaderCutShortIsAnErrorNamingTheMissingLine) {
  const std::string full = WorkedExample();
  struct Case {
    std::size_t size;
    int line;
  };
  const Case cases[] = {
      {LineStart(full, 2), 2},        // only H1
      {LineStart(full, 9), 9},        // up to H8
      {LineStart(full, 9) + 8, 9},    // H9 cut inside
      {LineStart(full, 14), 14},      // H14 missing
  };
  for (const Case& c : cases) {
    const DesignLogRead r = read_design_log(std::string_view(full).substr(0, c.size));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "o cabeçalho do registro está incompleto");
    EXPECT_EQ(r.error_line, c.line) << c.size;
  }
  // The header alone, even without the last line end, is a log with no design.
  const DesignLogRead header_only =
      read_design_log(std::string_view(full).substr(0, LineStart(full, 15) - 2));
  ASSERT_TRUE(header_only.ok) << header_only.error;
  EXPECT_TRUE(header_only.designs.empty());
  EXPECT_EQ(header_only.cut_short_line, 0);
}

TEST(DesignLogReader, FilesThatAreNotLogsGiveTheirLine) {
  const std::string log = WorkedExample();
  const std::string table = ReadFile(fs::path(CALCAIXA_TESTDATA) / "e2e" / "table_wf200" /
                                     "expected" / "files" / "tab_WF200     .rtf");
  ASSERT_FALSE(table.empty());
  const std::string not_a_log = "não é um registro de projetos do calcaixa";
  const std::string header = "cabeçalho fora do formato: esperava ";
  struct Case {
    std::string name, bytes, error;
    int line;
  };
  const std::vector<Case> cases = {
      {"empty", "", "arquivo vazio", 1},
      {"table", table, "é uma tabela de cálculo rápido, não um registro de projetos", 1},
      {"table with LF", WithoutCr(table),
       "é uma tabela de cálculo rápido, não um registro de projetos", 1},
      {"other text", "# calcaixa\n\nUm programa.\n", not_a_log, 1},
      {"blank lines", "\n\n\n", not_a_log, 1},
      {"third line changed", ReplaceLine(log, 3, " sobre caixas"), not_a_log, 3},
      {"long code", ReplaceLine(log, 7, " abcdefghijk"), header + "o código do alto-falante", 7},
      {"VAS not a number", ReplaceLine(log, 9, " VAS =   trinta"), header + "\"VAS = número\"", 9},
      {"QES without value", ReplaceLine(log, 12, " QES = "), header + "\"QES = número\"", 12},
      {"EBP hint missing", ReplaceLine(log, 13, " EBP =   80."),
       header + "\"EBP = número (se < 50, ...)\"", 13},
      {"text after the header", ReplaceLine(log, 15, " PROJETO UM"),
       "linha fora do formato: esperava \"PROJETO N) ...\"", 15},
      {"heading of another code", ReplaceLine(log, 15, " PROJETO  1) xyz        -----SELADA- 1----"),
       "linha fora do formato: esperava \"PROJETO N) ...\"", 15},
      {"QTC line damaged", ReplaceLine(log, 18, " QTC =   0.71"),
       "linha fora do formato: esperava \"QTC = ... R = ... dB\"", 18},
      {"sealed block too short", ReplaceLine(log, 20, " F3  =   80. Hz"),
       "linha fora do formato: esperava uma linha em branco", 20},
      {"duct count not a number", ReplaceLine(log, 28, " um X   DIA=  5. cm      L=  6.3 cm"),
       "linha fora do formato: esperava \"N X   DIA= ... cm      L= ... cm\"", 28},
      {"text after the last block", log + " fim\r\n",
       "linha fora do formato: esperava \"PROJETO N) ...\"", 30},
      {"blank line between blocks", ReplaceLine(log, 21, " \r\n" + std::string(
           " PROJETO  2) abc        ----- BASS-REFLEX- 1----")),
       "linha fora do formato: esperava \"PROJETO N) ...\"", 21},
  };
  for (const Case& c : cases) {
    const DesignLogRead r = read_design_log(c.bytes);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.error, c.error) << c.name;
    EXPECT_EQ(r.error_line, c.line) << c.name;
  }
}

TEST(DesignLogReader, EditorChangesThatKeepTheLogReadable) {
  // Trailing blanks dropped from the blank-looking records and the code,
  // and blank lines added at the end.
  std::string edited = WithoutCr(WorkedExample());
  std::string out;
  std::size_t start = 0;
  while (start < edited.size()) {
    std::size_t nl = edited.find('\n', start);
    std::string line = edited.substr(start, nl - start);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
    start = nl + 1;
  }
  out += "\n \n";
  ExpectWorkedExample(read_design_log(out));
}

// The real texts of the record writer, including the ones for values that
// are not finite, read as the values they stand for.
TEST(DesignLogReader, NumbersAsTheProgramWritesThem) {
  const double inf = HUGE_VAL;
  struct Case {
    std::string text;
    double value;  // NaN: expect a not-a-number
  };
  const Case cases[] = {
      {"  INF", inf},
      {" -INF", -inf},
      {"  NAN", NAN},
      {"  NAN.", NAN},
      {"  -NAN.", NAN},
      {"  0.", 0.0},
      {" -1.25", -1.25},
      {"  1.E+09", 1e9},
      {"  1.E+009", 1e9},
      {"  9.99999975E-05", static_cast<double>(1e-4f)},
      {" -1.49999996E-05", -static_cast<double>(1.5e-5f)},
      {"  123456792.", 123456792.0},
      {"  1.00000002E+30", static_cast<double>(1e30f)},
      {"  1.00000002E-30", static_cast<double>(1e-30f)},
      // Only an edited file holds numbers beyond a double.
      {"  1.E+400", inf},
      {" -1.E+400", -inf},
      {"  1.E-400", 0.0},
  };
  const std::string log = WorkedExample();
  for (const Case& c : cases) {
    const DesignLogRead r = read_design_log(ReplaceLine(log, 9, " VAS =" + c.text));
    ASSERT_TRUE(r.ok) << c.text << ": " << r.error;
    if (std::isnan(c.value)) {
      EXPECT_TRUE(std::isnan(r.driver.vas)) << c.text;
    } else {
      EXPECT_EQ(r.driver.vas, c.value) << c.text;
    }
  }
  for (const char* bad : {"  ", "  1,5", "  --1.", "  1.5x", "  +1.", "  IN", " - 1."}) {
    const DesignLogRead r = read_design_log(ReplaceLine(log, 9, std::string(" VAS =") + bad));
    EXPECT_FALSE(r.ok) << bad;
    EXPECT_EQ(r.error_line, 9) << bad;
  }
  // Infinite and not-a-number results inside a block, as a driver with
  // QTS 0 gives them.
  std::string q0 = ReplaceLine(log, 19, " F3  =   INF Hz");
  q0 = ReplaceLine(q0, 24, " R =   -NAN. dB");
  q0 = ReplaceLine(q0, 26, " Fb  =  -INF Hz");
  const DesignLogRead r = read_design_log(q0);
  ASSERT_TRUE(r.ok) << r.error << " (linha " << r.error_line << ")";
  ASSERT_EQ(r.designs.size(), 2u);
  EXPECT_EQ(r.designs[0].f3, inf);
  EXPECT_TRUE(std::isnan(r.designs[1].r));
  EXPECT_EQ(r.designs[1].fb, -inf);
}

TEST(DesignLogReader, TwoDigitNumbersAndCountsOfSeveralDucts) {
  std::string log = ReplaceLine(WorkedExample(), 21,
                                " PROJETO  12) abc        ----- BASS-REFLEX- 10----");
  log = ReplaceLine(log, 28, " 3 X   DIA=  7.5 cm      L=  26.453186 cm");
  const DesignLogRead r = read_design_log(log);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.designs.size(), 2u);
  EXPECT_EQ(r.designs[1].number, 12);
  EXPECT_EQ(r.designs[1].kind_number, 10);
  EXPECT_EQ(r.designs[1].qt, 3);
  EXPECT_EQ(r.designs[1].dport, 7.5);
  EXPECT_EQ(r.designs[1].lport, static_cast<double>(26.453186f));
}

}  // namespace

namespace {

// Every log the program wrote in its end-to-end cases (finished runs, runs
// whose input ended inside a design, drivers with QTS 0 or a tiny VAS)
// reads back, with the designs numbered 1, 2, ... and the driver's code.
TEST(DesignLogReader, EveryLogOfTheEndToEndCasesReads) {
  int logs = 0;
  for (const auto& c : fs::directory_iterator(fs::path(CALCAIXA_TESTDATA) / "e2e")) {
    const fs::path files = c.path() / "expected" / "files";
    if (!fs::is_directory(files)) continue;
    for (const auto& f : fs::directory_iterator(files)) {
      const std::string name = f.path().filename().string();
      if (name.starts_with("tab_") || !name.ends_with(".rtf")) continue;
      SCOPED_TRACE(f.path().string());
      ++logs;
      const DesignLogRead r = read_design_log(ReadFile(f.path()));
      ASSERT_TRUE(r.ok) << r.error << " (linha " << r.error_line << ")";
      EXPECT_EQ(r.driver.code + ".rtf", name);
      for (std::size_t i = 0; i < r.designs.size(); ++i) {
        EXPECT_EQ(r.designs[i].number, static_cast<int>(i) + 1);
      }
    }
  }
  EXPECT_GT(logs, 20);
}

}  // namespace
