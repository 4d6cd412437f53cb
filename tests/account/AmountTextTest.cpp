/*
 * Pins down the two readings of a typed amount: ParseAmount turns it into a checked number of
 * hundredths, FormatCapitalAmount spells its digits in Chinese capital numerals. They differ in
 * what they accept: a third decimal is malformed for the first and cut off by the second.
 */
#include <gtest/gtest.h>

#include "account/AmountText.h"

// The limit is 4294967295 inclusive, compared to the hundredth: with .00 it passes as
// 429496729500, with .01 it is too large. Text that does not begin with a digit, such as -5 or .5,
// counts as not positive; a digit followed by something unreadable, such as 12abc, is malformed.
// Outer blanks are ignored, inner ones are not.
TEST(AmountText, ReadsDigitsWithAtMostTwoDecimalsIntoHundredths) {
  struct Case {
    const char* text;
    E_AmountCheck check;
    int64_t hundredths;
  } cases[] = {
      {"1001", E_AmountCheck::Ok, 100100},
      {" 12.5 ", E_AmountCheck::Ok, 1250},
      {"0.05", E_AmountCheck::Ok, 5},
      {"12.", E_AmountCheck::Ok, 1200},
      {"4294967295", E_AmountCheck::Ok, 429496729500},
      {"4294967295.00", E_AmountCheck::Ok, 429496729500},
      {"4294967295.01", E_AmountCheck::TooLarge, 0},
      {"4294967296", E_AmountCheck::TooLarge, 0},
      {"99999999999999999999999", E_AmountCheck::TooLarge, 0},
      {"", E_AmountCheck::Empty, 0},
      {"   ", E_AmountCheck::Empty, 0},
      {"0", E_AmountCheck::NotPositive, 0},
      {"0.00", E_AmountCheck::NotPositive, 0},
      {"abc", E_AmountCheck::NotPositive, 0},
      {"nan", E_AmountCheck::NotPositive, 0},
      {"inf", E_AmountCheck::NotPositive, 0},
      {"-5", E_AmountCheck::NotPositive, 0},
      {".5", E_AmountCheck::NotPositive, 0},
      {"1e3", E_AmountCheck::Malformed, 0},
      {"12abc", E_AmountCheck::Malformed, 0},
      {"1.234", E_AmountCheck::Malformed, 0},
      {"1,5", E_AmountCheck::Malformed, 0},
      {"1 000", E_AmountCheck::Malformed, 0},
      {"0x10", E_AmountCheck::Malformed, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const stuAmount a = ParseAmount(c.text);
    EXPECT_EQ(a.eCheck, c.check);
    // The value is compared for accepted texts only, so the zeros in the other rows are fillers.
    if (c.check == E_AmountCheck::Ok) { EXPECT_EQ(a.iHundredths, c.hundredths); }
  }
}

// The flag matters for an empty field: true asks for an amount, false gives the same text as for
// zero.
TEST(AmountText, RefusalsSayWhatIsWrong) {
  EXPECT_EQ(AmountRefusal(E_AmountCheck::TooLarge, false), "金额过大!");
  EXPECT_EQ(AmountRefusal(E_AmountCheck::NotPositive, false), "金额必须大于0!");
  EXPECT_EQ(AmountRefusal(E_AmountCheck::Empty, false), "金额必须大于0!");
  EXPECT_EQ(AmountRefusal(E_AmountCheck::Empty, true), "请输入金额!");
  EXPECT_EQ(AmountRefusal(E_AmountCheck::Ok, true), "");
  EXPECT_FALSE(AmountRefusal(E_AmountCheck::Malformed, false).empty());
}

// Ten digits are still spelled out and eleven are refused, so this limit lies above the one of
// ParseAmount. Decimals are cut, not rounded: 1.239 ends in three fen. Without a whole part the
// text starts at the yuan sign, as 0.05 shows.
TEST(AmountText, CapitalNumeralsComeFromTheDigits) {
  struct Case {
    const char* text;
    const char* capital;
  } cases[] = {
      {"1001", "壹仟零壹元整"},
      {"10010.5", "壹万零壹拾元伍角"},
      {"100000000", "壹亿元整"},
      {"0.05", "元零角伍分"},
      {"", "元整"},
      {"10", "壹拾元整"},
      {"1234.56", "壹仟贰佰叁拾肆元伍角陆分"},
      {"1.239", "壹元贰角叁分"},
      {"1.x", "壹元零角"},
      {".5", "元整"},
      {"007", "柒元整"},
      // Past 31 bits the digits still read as they are.
      {"4294967295", "肆拾贰亿玖仟肆佰玖拾陆万柒仟贰佰玖拾伍元整"},
      {"2147483648", "贰拾壹亿肆仟柒佰肆拾捌万叁仟陆佰肆拾捌元整"},
      {"9999999999", "玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元整"},
      {"12345678901", "金额过大!"},
      {"-5", "遇到非数字!"},
      {"12abc", "遇到非数字!"},
      {"abc", "遇到非数字!"},
      {"1e3", "遇到非数字!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatCapitalAmount(c.text), c.capital);
  }
}
