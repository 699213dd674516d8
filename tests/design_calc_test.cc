// Sealed and vented box calculations, checked bit for bit against figures
// worked out independently to nine significant digits. Nine digits name a
// float uniquely, so each expected text is parsed with strtof and the two
// 32-bit patterns are compared. "nan" means a not-a-number with the sign bit
// set, which is what the arithmetic gives for every invalid operation.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "design/float_arithmetic.h"
#include "design/sealed_box.h"
#include "design/vented_box.h"

namespace {

struct Driver {
  float vas;
  float qts;
  float fs;
};

constexpr Driver kDriverA{50.0f, 0.35f, 35.0f};
constexpr Driver kDriverB{42.5f, 0.38f, 27.0f};

// Text of a float for failure messages: nine digits and the bit pattern.
std::string Text(float v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.9g (0x%08X)", static_cast<double>(v),
                static_cast<unsigned>(std::bit_cast<uint32_t>(v)));
  return buf;
}

::testing::AssertionResult Same(float actual, const char* expected) {
  if (std::strcmp(expected, "nan") == 0) {
    if (std::isnan(actual) && std::signbit(actual)) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "expected a negative not-a-number, got " << Text(actual);
  }
  const float want = std::strtof(expected, nullptr);
  if (std::bit_cast<uint32_t>(actual) == std::bit_cast<uint32_t>(want)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "expected " << Text(want) << ", got " << Text(actual);
}

// ---------------------------------------------------------------- sealed

struct SealedCase {
  Driver drv;
  float qtc;
  const char* r;
  const char* vb;
  const char* fc;
  const char* f3;
};

const std::vector<SealedCase> kSealedCases = {
    // Driver A through the range of qtc.
    {kDriverA, 0.71f, "0.000287847186", "16.0508404", "71", "71.0035248"},
    {kDriverA, 0.8f, "0.212953612", "11.8357477", "80", "82.8105469"},
    {kDriverA, 1.0f, "1.24938715", "6.98005676", "100", "116.962982"},
    {kDriverA, 0.5f, "inf", "48.0392113", "50", "77.6886978"},
    {kDriverA, 0.4f, "nan", "163.333267", "40", "104.798172"},
    {kDriverA, 0.35f, "nan", "inf", "35", "124.907761"},
    // A second driver.
    {kDriverB, 1.0f, "1.24938715", "7.17274427", "71.0526352", "83.105278"},
    // A negative qtc mirrors r and vb and turns fc and f3 negative.
    {kDriverA, -0.71f, "0.000287847186", "16.0508404", "-71", "-71.0035248"},
    {kDriverA, -1.0f, "1.24938715", "6.98005676", "-100", "-116.962982"},
    // qtc 0: vb is -vas, fc 0, and f3 = inf * 0.
    {kDriverA, 0.0f, "nan", "-50", "0", "nan"},
    // qts 0: q and fc infinite, vb 0.
    {{50.0f, 0.0f, 35.0f}, 0.71f, "0.000287847186", "0", "inf", "inf"},
    // Cases where one rounding point shows in the last bit. r here needs d
    // from a fresh unrounded product, a rounded root and a rounded ratio;
    // vb needs its divisor kept in double.
    {{22.0f, 0.5f, 38.0f}, 0.64f, "0.216870904", "34.4611549", "48.6399994", "50.3788109"},
    // f3 here needs the unrounded m * m under the inner root, and r the
    // rounding of the logarithm before the factor 20.
    {kDriverA, 1.06f, "1.59910774", "6.1182704", "105.999992", "127.716438"},
    // f3 here needs m2 rounded before the outer root.
    {kDriverA, 1.26f, "2.75155926", "4.1806016", "126", "163.385391"},
};

TEST(SealedResponse, TableOfFigures) {
  for (const auto& c : kSealedCases) {
    SCOPED_TRACE("vas " + Text(c.drv.vas) + " qts " + Text(c.drv.qts) + " fs " +
                 Text(c.drv.fs) + " qtc " + Text(c.qtc));
    const SealedResponse got = sealed_response(c.qtc, c.drv.vas, c.drv.qts, c.drv.fs);
    EXPECT_TRUE(Same(got.r, c.r)) << "r";
    EXPECT_TRUE(Same(got.vb, c.vb)) << "vb";
    EXPECT_TRUE(Same(got.fc, c.fc)) << "fc";
    EXPECT_TRUE(Same(got.f3, c.f3)) << "f3";
  }
}

TEST(SealedResponse, FlatPeakIsTheSameSmallValueForEveryDriver) {
  // r depends on qtc alone; the 32-bit rounding before the logarithm gives
  // these exact digits rather than a true zero.
  for (const Driver& d : {kDriverA, kDriverB, Driver{10.0f, 0.2f, 80.0f}}) {
    EXPECT_TRUE(Same(sealed_response(0.71f, d.vas, d.qts, d.fs).r, "0.000287847186"));
  }
}

TEST(SealedResponse, QtcBelowQtsGivesNegativeVolume) {
  const SealedResponse got = sealed_response(0.3f, kDriverA.vas, kDriverA.qts, kDriverA.fs);
  EXPECT_TRUE(std::isfinite(got.vb));
  EXPECT_LT(got.vb, 0.0f);
}

TEST(SealedIdealVolume, Figures) {
  EXPECT_TRUE(Same(sealed_ideal_volume(kDriverA.vas, kDriverA.qts), "16.0508404"));
  // With this qts the double 0.71 in place of the float 0.71 moves the last bit.
  EXPECT_TRUE(Same(sealed_ideal_volume(30.0f, 0.42f), "16.1489162"));
}

TEST(SealedIdealVolume, MatchesResponseVolumeAtFlatQtc) {
  const std::vector<Driver> drivers = {
      kDriverA, kDriverB, {10.0f, 0.2f, 80.0f}, {123.4f, 0.61f, 19.0f},
      {50.0f, 0.71f, 35.0f},  // qts equal to the flat qtc: infinite volume
  };
  for (const Driver& d : drivers) {
    SCOPED_TRACE("vas " + Text(d.vas) + " qts " + Text(d.qts));
    const float ideal = sealed_ideal_volume(d.vas, d.qts);
    const float vb = sealed_response(0.71f, d.vas, d.qts, d.fs).vb;
    EXPECT_EQ(std::bit_cast<uint32_t>(ideal), std::bit_cast<uint32_t>(vb));
  }
}

// ---------------------------------------------------------------- vented

TEST(VentedSuggestedVolume, Figures) {
  EXPECT_TRUE(Same(vented_suggested_volume(kDriverA.vas, kDriverA.qts), "26.6149998"));
  EXPECT_TRUE(Same(vented_suggested_volume(kDriverB.vas, kDriverB.qts), "31.9001598"));
}

struct VentedCase {
  Driver drv;
  float v;
  const char* f3;
  const char* rdut;
  const char* fb;
  const char* k;
};

const std::vector<VentedCase> kVentedCases = {
    {kDriverA, 26.6149998f, "44.7828255", "-0.044592578", "41.4425392", "0.516288936"},
    {kDriverA, 30.0f, "42.2333336", "-0.484217942", "39.7833366", "0.497036576"},
    {kDriverA, 60.0f, "31.2958336", "-2.71686816", "32.3458328", "0.375944793"},
    {kDriverB, 31.9001598f, "29.3294945", "-0.556974113", "28.5229015", "0.909351408"},
    // R here needs the rounded ratio a and the rounded bracket t before the
    // logarithm; F3 needs the float value of the constant 0.45.
    {{65.0f, 0.33f, 28.0f}, 25.0f, "42.2015991", "0.668669105", "37.1056023", "0.68563509"},
    // R here needs the float value of the constant 1.38.
    {{42.5f, 0.33f, 27.0f}, 55.0f, "23.4849796", "-3.43122578", "24.4913445", "0.715359032"},
    // Volume 0: the ratio is infinite and every result is inf - inf.
    {kDriverA, 0.0f, "nan", "nan", "nan", "nan"},
};

TEST(VentedResponse, TableOfFigures) {
  for (const auto& c : kVentedCases) {
    SCOPED_TRACE("vas " + Text(c.drv.vas) + " v " + Text(c.v));
    const VentedResponse got = vented_response(c.v, c.drv.vas, c.drv.qts, c.drv.fs);
    EXPECT_TRUE(Same(got.f3, c.f3)) << "f3";
    EXPECT_TRUE(Same(got.rdut, c.rdut)) << "rdut";
    EXPECT_TRUE(Same(got.fb, c.fb)) << "fb";
    EXPECT_TRUE(Same(duct_constant(got.fb, c.v), c.k)) << "K";
  }
}

TEST(VentedResponse, SmallVolumeTakesLogOfNegativeBracket) {
  // For vas 50 the bracket of R is negative below about 3.48 litres; the
  // logarithm of a finite negative number is a negative not-a-number.
  const VentedResponse got = vented_response(3.0f, kDriverA.vas, kDriverA.qts, kDriverA.fs);
  EXPECT_TRUE(Same(got.rdut, "nan"));
  EXPECT_TRUE(std::isfinite(got.f3));
  EXPECT_TRUE(std::isfinite(got.fb));
}

TEST(DuctConstant, NegativeVolumeMirrorsK) {
  const float fb = vented_response(30.0f, kDriverA.vas, kDriverA.qts, kDriverA.fs).fb;
  EXPECT_TRUE(Same(duct_constant(fb, -30.0f), "-0.497036576"));
}

struct DuctCase {
  Driver drv;
  float vb;
  float dport;
  int32_t qt;
  const char* dport2;
  const char* lport;
};

const std::vector<DuctCase> kDuctCases = {
    {kDriverA, 26.6149998f, 5.0f, 1, "5", "9.20722389"},
    {kDriverA, 30.0f, 5.0f, 1, "5", "8.725914"},
    {kDriverA, 30.0f, 5.0f, 2, "7.07106781", "19.6192379"},
    {kDriverA, 30.0f, 7.5f, 3, "12.9903812", "74.2620392"},
    {kDriverA, 30.0f, 1.0f, 1, "1", "-0.242963448"},
    {kDriverA, 60.0f, 5.0f, 1, "5", "5.69861984"},
    {kDriverB, 31.9001598f, 1.0f, 1, "1", "0.169351384"},
    // The length from dport2 directly, not from a rounded K, and with the
    // float value of 0.74.
    {kDriverA, 30.0f, 2.0f, 1, "2", "0.508146226"},
    {kDriverA, 30.0f, 5.0f, 0, "0", "0"},
    {kDriverA, 30.0f, 0.0f, 1, "0", "0"},
    {kDriverA, 30.0f, 5.0f, -1, "nan", "nan"},
    // Volume 0 leaves fb a not-a-number, and the length with it.
    {kDriverA, 0.0f, 5.0f, 1, "5", "nan"},
    // fs 0 gives fb 0, and the length is plus infinity.
    {{50.0f, 0.35f, 0.0f}, 30.0f, 5.0f, 1, "5", "inf"},
};

TEST(DuctLength, TableOfFigures) {
  for (const auto& c : kDuctCases) {
    SCOPED_TRACE("vas " + Text(c.drv.vas) + " fs " + Text(c.drv.fs) + " vb " +
                 Text(c.vb) + " dport " + Text(c.dport) + " qt " + std::to_string(c.qt));
    const float fb = vented_response(c.vb, c.drv.vas, c.drv.qts, c.drv.fs).fb;
    const DuctSize got = duct_length(c.dport, c.qt, fb, c.vb);
    EXPECT_TRUE(Same(got.dport2, c.dport2)) << "dport2";
    EXPECT_TRUE(Same(got.lport, c.lport)) << "lport";
  }
}

TEST(DuctLength, NegativeVolumeGivesNegativeLength) {
  const float fb = vented_response(30.0f, kDriverA.vas, kDriverA.qts, kDriverA.fs).fb;
  const DuctSize got = duct_length(5.0f, 1, fb, -30.0f);
  EXPECT_TRUE(std::isfinite(got.lport));
  EXPECT_LT(got.lport, 0.0f);
}

}  // namespace

// An invalid operation gives the processor's not-a-number, sign bit set,
// whatever the C library's own logarithm or square root would give: the
// files show "-NAN." on every system.
TEST(FloatArithmetic, InvalidOperationsGiveTheNegativeQuietNaN) {
  constexpr std::uint64_t kNegativeQuietNaN = 0xFFF8000000000000u;
  for (const double x : {-1.0, -1e-300, -HUGE_VAL}) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(float_arithmetic::square_root(x)), kNegativeQuietNaN) << x;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(float_arithmetic::natural_log(x)), kNegativeQuietNaN) << x;
  }
  EXPECT_EQ(std::bit_cast<std::uint32_t>(float_arithmetic::log10_rounded(-2.0f)), 0xFFC00000u);
  // Zero and numbers keep what the maths gives them.
  EXPECT_EQ(float_arithmetic::square_root(-0.0), 0.0);
  EXPECT_TRUE(std::signbit(float_arithmetic::square_root(-0.0)));
  EXPECT_EQ(float_arithmetic::natural_log(-0.0), -HUGE_VAL);
  EXPECT_EQ(float_arithmetic::square_root(4.0), 2.0);
}
