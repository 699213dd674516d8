// The conversions between the program's code page 850, UTF-8 and UTF-16
// (what Windows takes for names and a console's text).
#include <gtest/gtest.h>

#include <string>

#include "charset/cp850.h"
#include "charset/utf8.h"

namespace {

TEST(Charset, EveryCodePage850ByteSurvivesUtf16AndUtf8) {
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::u16string wide = utf16_of_cp850(all);
  ASSERT_EQ(wide.size(), all.size());  // the code page is all in the first plane
  const std::string utf8 = utf8_of_utf16(wide);
  EXPECT_EQ(utf8, cp850_as_utf8(all));
  EXPECT_EQ(utf16_of_utf8(utf8), wide);
  for (int b = 1; b < 256; ++b) {
    EXPECT_EQ(cp850_byte(cp850_code_point(static_cast<unsigned char>(b))), b) << b;
  }
}

TEST(Charset, NamesAndConsoleTextConvert) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"Falc\xC3\xA3o    .rtf", u"Falc\u00E3o    .rtf"},
      {"\xE2\x95\x94\xE2\x95\x90", u"\u2554\u2550"},            // box drawing, three bytes
      {"\xF0\x9F\x94\x8A", u"\U0001F50A"},                       // outside the first plane
      {"Falc\xC6o", u"Falc\u00E3o"},                             // not UTF-8: code page 850
      {"a\xC3", u"a\u251C"},                                     // a cut sequence, read as 850
      {"\xED\xA0\x80", u"\u00DD\u00E1\u00C7"},                   // a surrogate is no UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(utf16_of_utf8(c.utf8), c.utf16) << c.utf8;
  EXPECT_EQ(utf8_of_utf16(u"Falc\u00E3o \U0001F50A"), "Falc\xC3\xA3o \xF0\x9F\x94\x8A");
  // A surrogate without its pair cannot be UTF-8: the replacement character.
  EXPECT_EQ(utf8_of_utf16(std::u16string(1, char16_t{0xD83D}) + u"x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(utf8_of_utf16(std::u16string(1, char16_t{0xDC00})), "\xEF\xBF\xBD");
}

}  // namespace
