// How many rows the quick-design table has: every row the 5 dB test gives
// for ordinary drivers, and an end for drivers on which the test would run
// (nearly) for ever.
#include <gtest/gtest.h>

#include <limits>

#include "dialogue/driver_data.h"
#include "table/quick_table.h"

namespace {

DriverRecord driver(float vas, float qts, float fs = 30.0f) {
  DriverRecord d;
  d.vas = vas;
  d.qts = qts;
  d.fs = fs;
  return d;
}

// QTS typed with two decimals, as a user would: 0.01 to 3.00. The rows
// depend on QTS alone; only QTS from about 0.69 to 0.74 keeps the vented
// figure below 5 dB on the 21st row (0.70 to 0.73 of the typed values).
TEST(QuickTableRows, OrdinaryDriversGiveTwentyOneOrTwentyTwoRows) {
  for (int hundredths = 1; hundredths <= 300; ++hundredths) {
    float qts = static_cast<float>(hundredths / 100.0);
    int want = (hundredths >= 70 && hundredths <= 73) ? 22 : 21;
    for (float vas : {5.0f, 50.0f, 500.0f}) {
      EXPECT_EQ(quick_table_rows(driver(vas, qts)), want) << "QTS " << qts << " VAS " << vas;
    }
  }
}

// QTS 0 keeps the vented figure at minus infinity: the rows go on until
// VAS / VBD leaves the 32-bit range.
TEST(QuickTableRows, QtsZeroRunsUntilTheVolumeRatioOverflows) {
  for (float vas : {5.0f, 50.0f, 500.0f}) {
    EXPECT_EQ(quick_table_rows(driver(vas, 0.0f)), 402) << "VAS " << vas;
  }
}

// With a tiny VAS the volume sticks among the smallest numbers before the
// ratio overflows; the table ends there instead of never.
// (The rows are the work: a count under kMaxTableRows is an end in time.)
TEST(QuickTableRows, AVolumeThatStopsShrinkingEndsTheTable) {
  int rows_tiny = quick_table_rows(driver(1e-30f, 0.0f));
  int rows_denormal = quick_table_rows(driver(1e-44f, 0.0f));
  EXPECT_GT(rows_tiny, 21);
  EXPECT_LT(rows_tiny, kMaxTableRows);
  EXPECT_EQ(rows_tiny, 153);  // the row count of the tiny-VAS end-to-end case
  EXPECT_GE(rows_denormal, 21);
  EXPECT_LT(rows_denormal, kMaxTableRows);
}

// Data no driver has still ends the table: infinite and zero VAS, negative
// and huge QTS.
TEST(QuickTableRows, ExtremeDataEnds) {
  for (DriverRecord d : {driver(std::numeric_limits<float>::infinity(), 0.4f), driver(0.0f, 0.4f), driver(50.0f, -0.4f),
                         driver(50.0f, 1e30f), driver(-50.0f, 0.0f), driver(3e38f, 0.0f)}) {
    int rows = quick_table_rows(d);
    EXPECT_GE(rows, 21) << "VAS " << d.vas << " QTS " << d.qts;
    EXPECT_LE(rows, kMaxTableRows) << "VAS " << d.vas << " QTS " << d.qts;
  }
}

}  // namespace
