// Typed numbers of the order forms: the whole text must be one finite number.
#include <gtest/gtest.h>

#include <cstdint>

#include "pages/NodeBase.h"

// Runs the parsers of the order forms over tables of typed texts, each with the verdict and, if
// accepted, the value. Spaces around a number are allowed; anything else left over refuses the
// whole text. Hexadecimal, infinite and overflowing numbers are refused as well.
TEST(TypedNumber, WholeFiniteDecimalsOnly) {
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"12.5", true, 12.5}, {" 7 ", true, 7},      {"-3", true, -3},     {"1e2", true, 100},
      {"", false, 0},       {"  ", false, 0},      {"12abc", false, 0},  {"1.2.3", false, 0},
      {"inf", false, 0},    {"nan", false, 0},     {"0x10", false, 0},   {"1e999", false, 0},
      {"%s%n", false, 0},
  };
  for (const auto& c : cases) {
    // No case expects -99, so a parser that accepts the text without setting the value is caught.
    double value = -99;
    EXPECT_EQ(ParseTypedNumber(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
  }
}

TEST(TypedNumber, CodesCompareIgnoringCase) {
  EXPECT_TRUE(SameCode("sl001", "SL001"));
  EXPECT_FALSE(SameCode("SL001", "SL0011"));
  EXPECT_TRUE(SameCode("", ""));
}

// Counts are stricter than prices: \"1e3\" is refused here. One above the 64-bit maximum is
// refused too, not cut down to it.
TEST(TypedNumber, CountsAreWholeAndFitIn64Bits) {
  const struct {
    const char* text;
    bool ok;
    int64_t value;
  } cases[] = {
      {"3", true, 3},        {" 12 ", true, 12},         {"+7", true, 7},      {"-2", true, -2},
      {"9223372036854775807", true, INT64_MAX},          {"9223372036854775808", false, 0},
      {"", false, 0},        {"1.5", false, 0},          {"3x", false, 0},     {"1e3", false, 0},
      {"+", false, 0},       {"4 5", false, 0},
  };
  for (const auto& c : cases) {
    int64_t value = -99;
    EXPECT_EQ(ParseTypedCount(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}
