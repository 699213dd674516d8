// The program's texts carry exact lengths and code page 850 bytes.
#include <gtest/gtest.h>

#include "dialogue/texts.h"

// size() counts bytes, so each accented letter in these texts counts as one byte, and a reworded
// text must keep the length checked here.
TEST(Texts, LengthsOfFixedWidthTexts) {
  EXPECT_EQ(texts::prompt_code.size(), 53u);
  EXPECT_EQ(texts::prompt_qes.size(), 30u);
  EXPECT_EQ(texts::cindic_sealed.size(), 35u);
  EXPECT_EQ(texts::cindic_vented.size(), 35u);
  EXPECT_EQ(texts::table_offer.size(), 36u);
  EXPECT_EQ(texts::table_offer_end.size(), 15u);
  EXPECT_EQ(texts::duct_too_short.size(), 36u);
  EXPECT_EQ(texts::table_halves.size(), 61u);
  EXPECT_EQ(texts::table_columns.size(), 59u);
  EXPECT_EQ(texts::table_note.size(), 64u);
  EXPECT_EQ(texts::table_rule.size(), 64u);
  EXPECT_EQ(texts::banner_rule.size(), 57u);
}

// Each check compares raw bytes at a fixed offset, so moving words within one of these texts
// shifts where substr starts.
TEST(Texts, AccentsAreCodePage850) {
  EXPECT_EQ(texts::prompt_code.substr(24, 3), "at\x82");
  EXPECT_EQ(texts::ebp_ratio, "Rela\x87\xC6o EBP = ");
  EXPECT_EQ(texts::net_volume, "Vb l\xA1quido = ");
  // duct_too_short is 36 bytes long, so substr(30) takes its last six bytes: the one escaped byte
  // and the five letters after it.
  EXPECT_EQ(texts::duct_too_short.substr(30), "\xB6METRO");
  EXPECT_EQ(texts::table_offer.substr(17, 1), "\xB5");
}
