// Answers in free form: numbers, texts, separators, repeat counts, null
// values, the slash, malformed answers and their retry, the end of the input
// and line ends of either kind.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "memory_file.h"
#include "textio/answer_reader.h"
#include "textio/in_stream.h"

namespace {

using Outcome = AnswerOutcome;
using Fault = AnswerFault;

constexpr float U = -777.0f;         // a real the step left unchanged
constexpr std::int32_t UI = -777;    // an integer the step left unchanged
const std::string UT = "<unset>";    // a text the step left unchanged
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Input bytes in a memory file, read through an InStream.
struct Feed {
  explicit Feed(std::string_view bytes) { in.fd = memory_file(bytes); }
  ~Feed() { ::close(in.fd); }
  InStream in;
};

// What the stream still holds: the lines the next answers would see.
std::string rest(InStream& in) {
  std::string s;
  for (int c = in_get(in); c != kEnd; c = in_get(in)) s.push_back(static_cast<char>(c));
  return s;
}

AnswerOutcome read_one(AnswerReader& a, float& v, std::size_t) { return read_real(a, v); }
AnswerOutcome read_one(AnswerReader& a, std::int32_t& v, std::size_t) { return read_integer(a, v); }
AnswerOutcome read_one(AnswerReader& a, std::string& v, std::size_t length) { return read_text(a, v, length); }

struct Step {
  Outcome read = Outcome::ok;  // the first read that was not ok, else ok
  Outcome end = Outcome::ok;   // end_answer, when every read was ok
  Fault fault = Fault::none;
};

// One answer step over `vars`, in order, as the dialogue runs it.
template <typename T>
Step step(InStream& in, std::vector<T>& vars, bool error_path = true, std::size_t length = 10) {
  AnswerReader a;
  begin_answer(a, in, error_path);
  Step s;
  for (T& v : vars) {
    s.read = read_one(a, v, length);
    if (s.read != Outcome::ok) break;
  }
  if (s.read == Outcome::ok) s.end = end_answer(a);
  s.fault = a.fault;
  return s;
}

std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

// Bit-exact comparison of reals, so that -0 and 0 differ.
::testing::AssertionResult same_reals(const std::vector<float>& got, const std::vector<float>& want) {
  bool same = got.size() == want.size();
  for (std::size_t i = 0; same && i < got.size(); ++i) same = bits(got[i]) == bits(want[i]);
  if (same) return ::testing::AssertionSuccess();
  auto r = ::testing::AssertionFailure() << "got";
  for (float v : got) r << ' ' << v;
  r << ", want";
  for (float v : want) r << ' ' << v;
  return r;
}

template <typename T>
std::vector<T> unset(std::size_t n);
template <>
std::vector<float> unset(std::size_t n) { return std::vector<float>(n, U); }
template <>
std::vector<std::int32_t> unset(std::size_t n) { return std::vector<std::int32_t>(n, UI); }
template <>
std::vector<std::string> unset(std::size_t n) { return std::vector<std::string>(n, UT); }

// A one-step answer that gives values: every read ok, the step's end ok,
// the variables as wanted and the stream holding `left` afterwards.
template <typename T>
void expect_values(const std::string& input, const std::vector<T>& want, const std::string& left,
                   std::size_t length = 10) {
  SCOPED_TRACE("input \"" + input + "\"");
  Feed feed(input);
  std::vector<T> got = unset<T>(want.size());
  Step s = step(feed.in, got, true, length);
  EXPECT_EQ(s.read, Outcome::ok);
  EXPECT_EQ(s.end, Outcome::ok);
  if constexpr (std::is_same_v<T, float>) {
    EXPECT_TRUE(same_reals(got, want));
  } else {
    EXPECT_EQ(got, want);
  }
  EXPECT_EQ(rest(feed.in), left);
}

struct RealCase {
  std::string input;
  float value;
  std::string left = "";
};

TEST(AnswerReader, RealValues) {
  const std::string zeros45(45, '0');
  const RealCase cases[] = {
      {"12\n", 12.0f},
      {"12abc\nnext", 12.0f, "next"},
      {"0,71\n", 0.0f},
      {"1.5D2\n", 150.0f},
      {"1.5d2\n", 150.0f},
      {"1.5E2\n", 150.0f},
      {"1.5e+2\n", 150.0f},
      {"1.5D-2\n", 0.015f},
      {"1.5-3\n", 0.0015f},
      {"1.5+3\n", 1500.0f},
      {"-.5\n", -0.5f},
      {"+3\n", 3.0f},
      {"1e999\n", kInf},
      {"-1e999\n", -kInf},
      {"1e39\n", kInf},
      {"3*5\n", 5.0f},
      {"3*-5\n", -5.0f},
      {"3*\n", U},
      {"3* \n", U},
      {"3*\t\n", U},
      {"\n\n   \n\t\n  12\nnext", 12.0f, "next"},
      {",\n", U},
      {"/\n", U},
      {"-,\n", U},
      {"+/\n", U},
      {".0\n", 0.0f},
      {"-0\n", 0.0f},
      {"-0.000\n", 0.0f},
      {"0.71\n", 0.71f},
      {"\t 0.71 \t\n", 0.71f},
      {"1 2\nnext", 1.0f, "next"},
      {"12\r\nnext\r\n", 12.0f, "next\n"},
      {"12", 12.0f},
      {"1e99999999\n", kInf},
      {"1e-99999999\n", 0.0f},
      {"-1e-99999999\n", -0.0f},
      {"1e0000000000002\n", 100.0f},
      {"2147483647*5\n", 5.0f},
      {"+2*5\n", 5.0f},
      // A decimal point in a count is passed over: its digits count.
      {"2.5*3\n", 3.0f},
      {"2.*5\n", 5.0f},
      // Digits past the 40 retained raise the exponent before the point and
      // are dropped after it; leading zeros and zeros right after the point
      // are not retained.
      {"1" + zeros45.substr(0, 44) + "e-10\n", 1e34f},
      {"2" + std::string(49, '0') + "e-40\n", 2e9f},
      {"2." + std::string(60, '0') + "1\n", 2.0f},
      {std::string(50, '0') + "1.5\n", 1.5f},
      {"0." + zeros45 + "15e50\n", 15000.0f},
      // Through the nearest 64-bit value first: this lies just above the
      // midpoint of 1 and the next 32-bit value, but its nearest 64-bit
      // value is the midpoint itself, which rounds to even.
      {"1.0000000596046448\n", 1.0f},
      {"1.0000000596046452\n", 1.00000012f},
      {"12345678901234567890\n", 1.23456789e19f},
      {"123456789012345678901234567890.1234567890\n", 1.23456789e29f},
  };
  for (const RealCase& c : cases) expect_values<float>(c.input, {c.value}, c.left);
}

struct IntegerCase {
  std::string input;
  std::int32_t value;
  std::string left = "";
};

TEST(AnswerReader, IntegerValues) {
  const IntegerCase cases[] = {
      {"2\n", 2},
      {"+2\n", 2},
      {"-7\n", -7},
      {"0012\n", 12},
      {"2-1\n", 0},
      {"-2-1\n", 0},
      {"99-1\n", 9},
      {"-99-1\n", -9},
      {"2+1\n", 20},
      {"3*7\n", 7},
      {"7 8\nnext", 7, "next"},
      {",\n", UI},
      {"2147483647\n", kMax},
      {"-2147483648\n", kMin},
      {"21474836479-1\n", kMax},
      {"-21474836489-1\n", kMin},
      {"4\r\n5\r\n", 4, "5\n"},
  };
  for (const IntegerCase& c : cases) expect_values<std::int32_t>(c.input, {c.value}, c.left);
}

struct TextCase {
  std::string input;
  std::string value;  // 10 characters, or UT
  std::string left = "";
};

TEST(AnswerReader, TextValuesOfLength10) {
  const TextCase cases[] = {
      {"WF 12\nnext", "WF        ", "next"},
      {"'WF 12'\n", "WF 12     "},
      {"ABCDEFGHIJKL\n", "ABCDEFGHIJ"},
      {"abcdefghij\n", "abcdefghij"},
      {"12345\n", "12345     "},
      {"'it''s'\n", "it's      "},
      {"\"it's\"\n", "it's      "},
      {"\"say \"\"hi\"\"\"\n", "say \"hi\"  "},
      {"'a\"b'\n", "a\"b       "},
      {"3*X\n", "X         "},
      {"007*X\n", "X         "},
      {"0*X\n", "0*X       "},
      {"00*X\n", "00*X      "},
      {"2*'a b'\n", "a b       "},
      {"12abc\n", "12abc     "},
      {"12,34\n", "12        "},
      {"ab/cd\n", "ab        "},
      {"*X\n", "*X        "},
      {"''\n", "          "},
      {"  \t\n\nXY\n", "XY        "},
      {"\xE9t\x82\n", "\xE9t\x82       "},
      {std::string("AB\0CD\n", 6), "AB        "},
      {"'AB\nCD'\n", "ABCD      "},
      {"'AB\\\nCD'\n", "AB\nCD     "},
      {"'AB\r\nCD'\r\n", "ABCD      "},
      {"'AB\\\r\nCD'\r\n", "AB\nCD     "},
      {"'A\rB'\n", "A\rB       "},
      {",X\n", UT},
      {"/X\n", UT},
      {"3*,X\n", UT},
      {"3* X\n", UT},
      {"3*\nnext", UT, "next"},
      {"3*", UT},
      {"ABC", "ABC       "},
      {"12", "12        "},
  };
  for (const TextCase& c : cases) expect_values<std::string>(c.input, {c.value}, c.left);
}

template <typename T>
struct MultiCase {
  std::string input;
  std::vector<T> values;
  std::string left = "";
};

TEST(AnswerReader, StepsOfSeveralReals) {
  const MultiCase<float> cases[] = {
      {"3*5\nnext", {5, 5, 5}, "next"},
      {"3*5 7\n", {5, 5, 5, 7}},
      {"3*5,7\n", {5, 5, 5, 7}},
      {"2*5,,3\n", {5, 5, U, 3}},
      {"1,,3\n", {1, U, 3}},
      {",2\n", {U, 2}},
      {", , ,4\n", {U, U, U, 4}},
      {"1 , 2\n", {1, 2}},
      {"1\t2\n", {1, 2}},
      {"1,\n2\n", {1, 2}},
      {"1 2\n\n3\nnext", {1, 2, 3}, "next"},
      {"1/ 2 3\nnext", {1, U, U}, "next"},
      {"1,/\n", {1, U}},
      {"2*5/\n", {5, 5, U}},
      {"2*,3\n", {U, U, 3}},
      {"2* 3\n", {U, U, 3}},
      {"-,3\n", {U, 3}},
      {"2*3*4\n", {3, 3}},
      {"5*1 2\nnext", {1, 1}, "next"},
      {"1\r\n2\r\n", {1, 2}},
      // The retained digits of a count with a point: "0.2" counts 2, "1.0"
      // counts 10, "00.30" counts 30 (no zero of the mantissa is dropped).
      {"0.2*4 9\n", {4, 4, 9}},
      {"1.0*4 9\n", {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 9}},
      {"00.30*4,9\n", std::vector<float>(30, 4.0f)},
      {"2.5*3\n", std::vector<float>(25, 3.0f)},
  };
  for (const auto& c : cases) expect_values<float>(c.input, c.values, c.left);
}

TEST(AnswerReader, StepsOfSeveralTexts) {
  const MultiCase<std::string> cases[] = {
      // A record of nine reals, as written into the scratch file, read back
      // as texts of 4 across its line break.
      {"  36.1500015  28.2999992  0.709999979 -0.123000003  45.5999985 -1.25\r\n"
       "  31.7000008  27.0400009  0.0037\r\n",
       {"36.1", "28.2", "0.70", "-0.1", "45.5", "-1.2", "31.7", "27.0", "0.00"}},
      {"  50. -1.25\r\n", {"50. ", "-1.2"}},
      {"2*'a b' c\n", {"a b ", "a b ", "c   "}},
      {"ab,,cd\n", {"ab  ", UT, "cd  "}},
      {"ab/cd\n", {"ab  ", UT}},
  };
  for (const auto& c : cases) expect_values<std::string>(c.input, c.values, c.left, 4);
}

// A text answer of any length keeps only the characters its variable
// stores: a megabyte of text leaves the reader holding at most ten, and the
// values are what the whole text would give, cut to ten.
TEST(AnswerReader, LongTextsKeepOnlyWhatTheVariableStores) {
  const std::string mega(1 << 20, 'x');
  std::string accents;  // a-tilde in UTF-8, half a million times
  for (int i = 0; i < (1 << 19); ++i) accents += "\xC3\xA3";
  struct LongCase {
    const char* what;
    std::string input;
    std::vector<std::string> values;
    bool utf8 = false;  // read as a UTF-8 terminal's keyboard
  };
  const LongCase cases[] = {
      {"unquoted", "ABCDEFGHIJ" + mega + " rest\n", {"ABCDEFGHIJ"}},
      {"digits", std::string(1 << 20, '7') + "\n", {"7777777777"}},
      {"repeated", "2*" + mega + "\n", {"xxxxxxxxxx", "xxxxxxxxxx"}},
      // Doubled quotes and a backslash line end within the kept part.
      {"quoted", "'ab''c\\\nd" + mega + "'\n", {"ab'c\ndxxxx"}},
      // A kept backslash stays one when the line end comes only after
      // characters that are not kept.
      {"quoted, line end after the kept part", "'abcdefghi\\zz\\\n" + mega + "'\n", {"abcdefghi\\"}},
      {"quoted, line end right after the kept part", "'abcdefghi\\\nzz'\n", {"abcdefghi\n"}},
      // A lone carriage return is an ordinary character of the value.
      {"unquoted with a carriage return", "ABCDEFGHIJ" + mega + "\r" + mega + " rest\n", {"ABCDEFGHIJ"}},
      {"UTF-8 counted in characters", "Falc" + accents + "o\n", {"Falc\xC6\xC6\xC6\xC6\xC6\xC6"}, true},
      {"UTF-8 quoted", "'Falc" + accents + "''o'\n", {"Falc\xC6\xC6\xC6\xC6\xC6\xC6"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Feed feed(c.input);
    if (c.utf8) feed.in.utf8_bit = 0x80;
    AnswerReader a;
    begin_answer(a, feed.in, false);
    std::vector<std::string> got(c.values.size(), UT);
    for (std::string& v : got) ASSERT_EQ(read_text(a, v, 10), Outcome::ok);
    EXPECT_EQ(end_answer(a), Outcome::ok);
    EXPECT_EQ(got, c.values);
    EXPECT_LE(a.text.capacity(), 64u) << "the reader kept " << a.text.capacity() << " bytes";
    EXPECT_EQ(rest(feed.in), "");
  }
}

enum class Kind { real, integer, text };

// One step of one variable of `kind`, left unchanged unless a value comes.
Step step_of(Kind kind, InStream& in, bool error_path, bool& unchanged) {
  if (kind == Kind::real) {
    std::vector<float> v{U};
    Step s = step(in, v, error_path);
    unchanged = bits(v[0]) == bits(U);
    return s;
  }
  if (kind == Kind::integer) {
    std::vector<std::int32_t> v{UI};
    Step s = step(in, v, error_path);
    unchanged = v[0] == UI;
    return s;
  }
  std::vector<std::string> v{UT};
  Step s = step(in, v, error_path);
  unchanged = v[0] == UT;
  return s;
}

struct MalformedCase {
  std::string input;
  Kind kind;
  Fault fault;
  std::string left;  // what the next answer sees
};

TEST(AnswerReader, MalformedAnswersWithAnErrorPath) {
  const MalformedCase cases[] = {
      {"abc\nnext", Kind::real, Fault::invalid_number, "next"},
      {"abc def\nnext", Kind::real, Fault::invalid_number, "next"},
      {".\nnext", Kind::real, Fault::invalid_number, "next"},
      {"-\nnext", Kind::real, Fault::invalid_number, "next"},
      {"e5\nnext", Kind::real, Fault::invalid_number, "next"},
      {"3*abc\nnext", Kind::real, Fault::invalid_number, "next"},
      {"\n  \nabc\nnext", Kind::real, Fault::invalid_number, "next"},
      {"0*5\nnext", Kind::real, Fault::bad_repeat_count, "next"},
      {"*5\nnext", Kind::real, Fault::bad_repeat_count, "next"},
      {"-2*5\nnext", Kind::real, Fault::bad_repeat_count, "next"},
      // With a point, the same three faults: a minus sign, no digit kept,
      // more than 40 digits.
      {"-2.5*3\nnext", Kind::real, Fault::bad_repeat_count, "next"},
      {"0.0*3\nnext", Kind::real, Fault::bad_repeat_count, "next"},
      {".*3\nnext", Kind::real, Fault::bad_repeat_count, "next"},
      {"1." + std::string(40, '1') + "*5\nnext", Kind::real, Fault::bad_repeat_count, "next"},
      {"2147483648*5\nnext", Kind::real, Fault::bad_repeat_count, "next"},
      {"99999999999*5\nnext", Kind::integer, Fault::bad_repeat_count, "next"},
      {std::string(41, '1') + "*5\nnext", Kind::real, Fault::bad_repeat_count, "next"},
      {"99999999999*X\nnext", Kind::text, Fault::bad_repeat_count, "next"},
      {"1.5e\nnext", Kind::real, Fault::exponent_field, "next"},
      {"1.5e+\nnext", Kind::real, Fault::exponent_field, "next"},
      {"1.5ex y\nnext", Kind::real, Fault::exponent_field, "next"},
      {"1.5-\nnext", Kind::real, Fault::exponent_field, "next"},
      {"1e100000000\nnext", Kind::real, Fault::exponent_field, "next"},
      {"1e-100000000 x\nnext", Kind::real, Fault::exponent_field, "next"},
      {"2.5\nnext", Kind::integer, Fault::invalid_integer, "next"},
      {"2e1\nnext", Kind::integer, Fault::invalid_integer, "next"},
      {"2D1\nnext", Kind::integer, Fault::invalid_integer, "next"},
      {"abc\nnext", Kind::integer, Fault::invalid_integer, "next"},
      {"3000000000\nnext", Kind::integer, Fault::invalid_integer, "next"},
      {"2147483648\nnext", Kind::integer, Fault::invalid_integer, "next"},
      {"-2147483649 x\nnext", Kind::integer, Fault::invalid_integer, "next"},
      {"1+10\nnext", Kind::integer, Fault::invalid_integer, "next"},
      {"2*3000000000\nnext", Kind::integer, Fault::invalid_integer, "next"},
      {"abc\r\nnext\r\n", Kind::real, Fault::invalid_number, "next\n"},
      {"1.5e\r\nnext\r\n", Kind::real, Fault::exponent_field, "next\n"},
      {"abc", Kind::real, Fault::invalid_number, ""},
      {"1.5e", Kind::real, Fault::exponent_field, ""},
      // After a count only a blank, a tab or a line end makes a null value:
      // a count that is the last thing of the input leaves a value without
      // digits.
      {"3*", Kind::real, Fault::invalid_number, ""},
      {"\n 3*", Kind::real, Fault::invalid_number, ""},
      {"3*", Kind::integer, Fault::invalid_integer, ""},
  };
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE("input \"" + c.input + "\"");
    Feed feed(c.input);
    bool unchanged = false;
    Step s = step_of(c.kind, feed.in, true, unchanged);
    EXPECT_EQ(s.read, Outcome::malformed);
    EXPECT_EQ(s.fault, c.fault);
    EXPECT_TRUE(unchanged);
    EXPECT_EQ(rest(feed.in), c.left);
  }
}

TEST(AnswerReader, MalformedAnswersWithoutAnErrorPathAreStillReported) {
  const MalformedCase cases[] = {
      {"abc\n", Kind::real, Fault::invalid_number, ""},
      {"2.5\n", Kind::integer, Fault::invalid_integer, ""},
      {"1.5e\n", Kind::real, Fault::exponent_field, ""},
      {"0*5\n", Kind::real, Fault::bad_repeat_count, ""},
  };
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE("input \"" + c.input + "\"");
    Feed feed(c.input);
    bool unchanged = false;
    Step s = step_of(c.kind, feed.in, false, unchanged);
    EXPECT_EQ(s.read, Outcome::malformed);
    EXPECT_EQ(s.fault, c.fault);
    EXPECT_TRUE(unchanged);
  }
}

struct RetryCase {
  std::string input;
  int refused;  // malformed answers before the value
  float value;
  std::string left = "";
};

// A menu: the answer is asked again while it is malformed.
TEST(AnswerReader, MenuRetryReadsTheNextLineAsANewAnswer) {
  const RetryCase cases[] = {
      {"abc\n2\n", 1, 2.0f},
      {"1.5e\n2\n3\n", 1, 2.0f, "3\n"},
      {"1e100000000\n2\n3\n", 1, 2.0f, "3\n"},
      {"1.5e\r\n2\r\n", 1, 2.0f},
      {"1.5e\n\n \t\n2\nnext", 1, 2.0f, "next"},
      {"abc def\n0*5\n.\n1\n", 3, 1.0f},
      {"x 1\n1\n", 1, 1.0f},
  };
  for (const RetryCase& c : cases) {
    SCOPED_TRACE("input \"" + c.input + "\"");
    Feed feed(c.input);
    std::vector<float> v{U};
    int refused = 0;
    Step s;
    while ((s = step(feed.in, v)).read == Outcome::malformed && refused < 10) ++refused;
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(s.read, Outcome::ok);
    EXPECT_TRUE(same_reals(v, {c.value}));
    EXPECT_EQ(rest(feed.in), c.left);
  }
}

struct EndCase {
  std::string input;
  Kind kind;
  Outcome read;
  Outcome end;     // when the read was ok
  bool unchanged;  // the variable kept its value
};

// Every case is followed by a second step, which finds the input ended.
TEST(AnswerReader, EndOfInput) {
  const EndCase cases[] = {
      {"", Kind::real, Outcome::end_of_input, Outcome::ok, true},
      {"\n \n\t\r\n", Kind::real, Outcome::end_of_input, Outcome::ok, true},
      {"12", Kind::real, Outcome::ok, Outcome::ok, false},
      {"12\n", Kind::real, Outcome::ok, Outcome::ok, false},
      {"12\r\n", Kind::integer, Outcome::ok, Outcome::ok, false},
      {"1 2", Kind::real, Outcome::ok, Outcome::end_of_input, false},
      {",", Kind::real, Outcome::ok, Outcome::end_of_input, true},
      {"/ x", Kind::real, Outcome::ok, Outcome::end_of_input, true},
      {"1.5e", Kind::real, Outcome::malformed, Outcome::ok, true},
      {"'abc", Kind::text, Outcome::end_of_input, Outcome::ok, true},
      {"'abc\ndef\n", Kind::text, Outcome::end_of_input, Outcome::ok, true},
      {"'abc''", Kind::text, Outcome::end_of_input, Outcome::ok, true},
      {"abc", Kind::text, Outcome::ok, Outcome::ok, false},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE("input \"" + c.input + "\"");
    Feed feed(c.input);
    bool unchanged = false;
    Step s = step_of(c.kind, feed.in, true, unchanged);
    EXPECT_EQ(s.read, c.read);
    if (s.read == Outcome::ok) {
      EXPECT_EQ(s.end, c.end);
    }
    EXPECT_EQ(unchanged, c.unchanged);
    Step next = step_of(c.kind, feed.in, true, unchanged);
    EXPECT_EQ(next.read, Outcome::end_of_input);
    EXPECT_TRUE(unchanged);
  }
}

TEST(AnswerReader, ARepeatCountEndsWithItsStep) {
  Feed feed("5*1\n7\n");
  std::vector<float> two{U, U};
  EXPECT_EQ(step(feed.in, two).read, Outcome::ok);
  EXPECT_TRUE(same_reals(two, {1, 1}));
  std::vector<float> one{U};
  EXPECT_EQ(step(feed.in, one).read, Outcome::ok);
  EXPECT_TRUE(same_reals(one, {7}));
}

// A carriage return that ends one read of the descriptor and the line feed
// that begins the next still make one line end.
TEST(AnswerReader, LineEndSplitAcrossReads) {
  std::string input(kInBufferSize - 4, ' ');
  input += "'AB\r\nCD'\r\nnext";
  ASSERT_EQ(input.find('\r'), kInBufferSize - 1);
  expect_values<std::string>(input, {"ABCD      "}, "next");
}

// A failed read is malformed once; the stream has then ended, so that a
// menu asking again meets the end instead of asking forever.
TEST(AnswerReader, AFailedReadIsMalformedThenTheInputHasEnded) {
  for (Kind kind : {Kind::real, Kind::integer, Kind::text}) {
    SCOPED_TRACE(static_cast<int>(kind));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    InStream in;
    in.fd = fds[1];  // the write end: every read fails
    bool unchanged = false;
    Step s = step_of(kind, in, true, unchanged);
    EXPECT_EQ(s.read, Outcome::malformed);
    EXPECT_EQ(s.fault, Fault::read_error);
    EXPECT_TRUE(unchanged);
    EXPECT_EQ(step_of(kind, in, true, unchanged).read, Outcome::end_of_input);
    ::close(fds[0]);
    ::close(fds[1]);
  }
}

TEST(AnswerReader, FaultWords) {
  const std::pair<Fault, std::string> cases[] = {
      {Fault::invalid_number, "invalid number"},
      {Fault::invalid_integer, "invalid integer"},
      {Fault::bad_repeat_count, "bad repetition count"},
      {Fault::exponent_field, "bad exponent field"},
  };
  for (const auto& [fault, words] : cases) EXPECT_EQ(fault_words(fault), words);
}

}  // namespace
