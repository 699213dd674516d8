// Which answer lines are a number written with a decimal comma, refused at
// a terminal: one number and nothing else on the line.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "textio/keyboard.h"

namespace {

TEST(KeyboardDecimalComma, OneNumberWithACommaIsRecognisedAndShownWithAPoint) {
  const std::pair<const char*, const char*> cases[] = {
      {"0,45\n", "0.45"},
      {"7,5", "7.5"},
      {"-1,2e3\n", "-1.2e3"},
      {"+1,5D-2\n", "+1.5D-2"},
      {"  0,45 \t\n", "0.45"},
      {"007,50\n", "007.50"},
  };
  for (const auto& [line, with_point] : cases) {
    EXPECT_EQ(decimal_comma_number(line), std::optional<std::string>(with_point)) << line;
  }
}

TEST(KeyboardDecimalComma, OtherLinesAreNot) {
  const char* cases[] = {
      "",      "\n",      "0.45\n", "0,45,3\n", ",5\n",   "5,\n",   "1.5,3\n",  "0, 45\n",
      "0 ,45", "a,5\n",   "1,5x\n", "1,5 2\n",  "1,5e\n", "1,5e+", "3*1,5\n", "1,2e3,4\n",
      "-,5\n", "1,2e3 x", "1,,2\n", "1\n,5\n",
  };
  for (const char* line : cases) EXPECT_EQ(decimal_comma_number(line), std::nullopt) << line;
}

}  // namespace
