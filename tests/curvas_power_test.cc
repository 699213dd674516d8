// The power curves of calcaixa-curvas (level for a given power, excursion,
// maximum level and port air speed) against an independent model of the
// same circuit, tests/tools/curvas_model.py, on the log the real calcaixa
// writes for the five-design session; and the model against its closed
// forms.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "test_process.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kModel = fs::path(CALCAIXA_SOURCE_DIR) / "tests" / "tools" / "curvas_model.py";
const std::vector<std::string> kPowerArgs = {"--sd", "220", "--xmax", "6", "--pe", "100",
                                             "--potencia", "50"};

// The number a cell holds; NaN (and a failure) when it is not one.
double Number(const std::string& s, const std::string& where) {
  double v = NAN;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) {
    ADD_FAILURE() << where << ": not a finite number: \"" << s << "\"";
    return NAN;
  }
  return v;
}

// Whether two cells agree: both empty, or numbers within a relative
// 1e-9 (and an absolute 1e-12 for values near zero).
bool Agree(const std::string& program, const std::string& model, const std::string& where) {
  if (program.empty() || model.empty()) return program.empty() && model.empty();
  const double a = Number(program, where + " (program)");
  const double b = Number(model, where + " (model)");
  return std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b)) + 1e-12;
}

// Without and with the voice coil's inductance.
class CurvasPowerModel : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(CurvasPowerModel, CsvColumnsAgreeWithTheIndependentModel) {
  const std::vector<std::string>& args = GetParam();
  const std::string python = FindTool("python3");
  if (python.empty()) GTEST_SKIP() << "python3 is missing: the model cannot run";
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  ASSERT_NO_FATAL_FAILURE(RunFiveDesignSession(dir.path));
  const std::string log = kFiveDesignLog;

  std::vector<std::string> curvas = {CALCAIXA_CURVAS_BINARY};
  curvas.insert(curvas.end(), args.begin(), args.end());
  curvas.insert(curvas.end(), {"--csv", "curvas.csv", log});
  const Outcome program = RunIn(dir.path, curvas);
  ASSERT_EQ(program.status, 0) << program.err;

  std::vector<std::string> model_argv = {python, kModel.string(), log};
  model_argv.insert(model_argv.end(), args.begin(), args.end());
  const Outcome model = RunIn(dir.path, model_argv);
  ASSERT_EQ(model.status, 0) << model.err;

  const std::vector<std::string> rows = Lines(ReadFile(dir.path / "curvas.csv"));
  const std::vector<std::string> expected_rows = Lines(model.out);
  ASSERT_EQ(expected_rows.size(), 202u);
  ASSERT_EQ(rows.size(), expected_rows.size());

  // The model prints f_hz and the new columns. In the program's CSV they
  // follow the curves of the five designs (five columns each, six with the
  // impedance in ohms when Re is given), in log order: for each design its
  // level, and with --sd its excursion, maximum level and port speed.
  const bool ohms = std::find(args.begin(), args.end(), "--re") != args.end();
  const std::size_t kToday = 1 + 5 * (ohms ? 6 : 5);
  const std::vector<std::string> expected_header = Cells(expected_rows[0]);
  std::vector<std::string> new_columns;
  for (int n = 1; n <= 5; ++n) {
    const std::string p = "p" + std::to_string(n) + "_";
    for (const char* name : {"spl_db", "x_mm", "spl_max_db", "vel_ms"}) {
      new_columns.push_back(p + name);
    }
  }
  ASSERT_EQ(std::vector<std::string>(expected_header.begin() + 1, expected_header.end()),
            new_columns);
  const std::vector<std::string> header = Cells(rows[0]);
  ASSERT_EQ(header.size(), kToday + new_columns.size()) << rows[0];
  EXPECT_EQ(header[0], "f_hz");
  EXPECT_EQ(header[kToday - 1], ohms ? "p5_z_ohm" : "p5_z");
  EXPECT_EQ(std::vector<std::string>(header.begin() + kToday, header.end()), new_columns);

  // Every cell. The model draws every value of every design, except the
  // port speed of the three sealed ones; the program must draw the same.
  for (std::size_t c = 0; c < expected_header.size(); ++c) {
    const std::string& name = expected_header[c];
    const bool sealed_speed = name == "p1_vel_ms" || name == "p2_vel_ms" || name == "p3_vel_ms";
    const std::size_t column = c == 0 ? 0 : kToday + c - 1;
    int mismatches = 0;
    std::string first;
    for (std::size_t i = 1; i < rows.size(); ++i) {
      const std::vector<std::string> got = Cells(rows[i]);
      const std::vector<std::string> want = Cells(expected_rows[i]);
      ASSERT_EQ(got.size(), header.size()) << "row " << i << ": " << rows[i];
      ASSERT_EQ(want.size(), expected_header.size()) << "model row " << i;
      EXPECT_EQ(want[c].empty(), sealed_speed) << name << ", row " << i << ": model \"" << want[c] << "\"";
      const std::string where = name + ", row " + std::to_string(i) + " (f " + want[0] + " Hz)";
      if (!Agree(got[column], want[c], where)) {
        if (mismatches++ == 0) {
          first = where + ": program \"" + got[column] + "\", model \"" + want[c] + "\"";
        }
      }
    }
    EXPECT_EQ(mismatches, 0) << name << ": " << mismatches << " of " << rows.size() - 1
                             << " rows differ; first: " << first;
  }
}

INSTANTIATE_TEST_SUITE_P(CurvasPower, CurvasPowerModel,
                         ::testing::Values(kPowerArgs, [] {
                           std::vector<std::string> a = kPowerArgs;
                           a.insert(a.end(), {"--re", "5.6", "--le", "0.9"});
                           return a;
                         }()));

TEST(CurvasPowerSlow, ModelHoldsItsClosedForms) {
  const std::string python = FindTool("python3");
  if (python.empty()) GTEST_SKIP() << "python3 is missing: the model cannot run";
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  const Outcome r = RunIn(dir.path, {python, kModel.string(), "selfcheck"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find(" passed, 0 failed"), std::string::npos) << r.out;
}

}  // namespace
