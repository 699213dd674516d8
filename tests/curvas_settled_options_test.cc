// The options settled once the driver file is read: a value the file gives
// and the same value typed must act the same, and what needs the coil's
// resistance takes it from either.
#include "curvas/settled_options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "curvas/option_table.h"
#include "model/finite.h"

namespace {

struct Settled {
  std::string error;
  CurveOptions options;
};

// The command line `args` (a log named "x" added), settled with a driver
// file holding `file` when given.
Settled Settle(std::vector<std::string> args, const DriverFileData* file) {
  args.push_back("x");
  curvas::CommandLine cl = curvas::parse_command_line(args);
  EXPECT_EQ(cl.action, curvas::CommandLine::Action::report) << cl.error;
  Settled s;
  s.error = curvas::settle_options(cl, file);
  s.options = cl.options;
  return s;
}

DriverFileData File(double re, double le, double pe) {
  DriverFileData d;
  d.sd_cm2 = 220;
  d.xmax_mm = 6;
  d.re_ohm = re;
  d.le_mh = le;
  d.pe_w = pe;
  return d;
}

TEST(SettledOptions, AValueFromTheFileActsAsTheSameValueTyped) {
  const DriverFileData with_re = File(6, 0.8, 80);
  const struct Case {
    const char* what;
    std::vector<std::string> typed;  // the file's values typed instead
    std::vector<std::string> with_file;
  } cases[] = {
      // --rs takes Re from the file as from --re.
      {"rs", {"--sd", "220", "--xmax", "6", "--re", "6", "--le", "0.8", "--pe", "80", "--rs", "0.5"},
       {"--rs", "0.5"}},
      // --le typed takes the file's Re.
      {"le", {"--sd", "220", "--xmax", "6", "--re", "6", "--le", "0.8", "--pe", "80"},
       {"--le", "0.8"}},
      // The power evaluated is the rating, from the file or typed.
      {"power", {"--sd", "220", "--xmax", "6", "--re", "6", "--le", "0.8", "--pe", "80"}, {}},
      // A typed value stays over the file's, and so does a typed power.
      {"typed wins", {"--sd", "300", "--xmax", "6", "--re", "6", "--le", "0.8", "--pe", "80",
                      "--potencia", "20"},
       {"--sd", "300", "--potencia", "20"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Settled typed = Settle(c.typed, nullptr);
    const Settled filed = Settle(c.with_file, &with_re);
    ASSERT_EQ(typed.error, "");
    ASSERT_EQ(filed.error, "");
    for (const auto& [a, b] :
         {std::pair{typed.options.driver.sd_cm2, filed.options.driver.sd_cm2},
          {typed.options.driver.xmax_mm, filed.options.driver.xmax_mm},
          {typed.options.driver.re_ohm, filed.options.driver.re_ohm},
          {typed.options.driver.le_mh, filed.options.driver.le_mh},
          {typed.options.driver.pe_w, filed.options.driver.pe_w},
          {typed.options.play.power_w, filed.options.play.power_w},
          {typed.options.play.filter.series.rs_ohm, filed.options.play.filter.series.rs_ohm},
          {typed.options.play.filter.series.re_ohm, filed.options.play.filter.series.re_ohm}})
      EXPECT_EQ(a, b);
  }
  EXPECT_EQ(Settle({"--rs", "0.5"}, &with_re).options.play.filter.series.re_ohm, 6);
  EXPECT_EQ(Settle({}, &with_re).options.play.power_w, 80);
  EXPECT_EQ(Settle({"--potencia", "20"}, &with_re).options.play.power_w, 20);
}

TEST(SettledOptions, WhatNeedsTheCoilsResistanceWithoutIt) {
  const std::string needs = " precisa da resistência da bobina: dê --re OHM ou um arquivo de "
                            "alto-falante com Re";
  const DriverFileData no_re = File(kNaN, 0.8, kNaN);
  EXPECT_EQ(Settle({"--rs", "0.5"}, nullptr).error, "--rs" + needs);
  EXPECT_EQ(Settle({"--rs", "0.5"}, &no_re).error, "--rs" + needs);
  EXPECT_EQ(Settle({"--le", "0.8"}, nullptr).error, "--le" + needs);
  // The file's own Le without any Re is left out, not an error of the user's.
  const Settled dropped = Settle({}, &no_re);
  EXPECT_EQ(dropped.error, "");
  EXPECT_TRUE(std::isnan(dropped.options.driver.le_mh));
  // Without a rating anywhere, the power is 1 W.
  EXPECT_EQ(Settle({}, &no_re).options.play.power_w, 1);
  EXPECT_EQ(Settle({}, nullptr).options.play.power_w, 1);
}

}  // namespace
