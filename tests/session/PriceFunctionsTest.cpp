/*
 * Pins the rounding, parsing and formatting of prices, which travel either as doubles or as whole
 * ticks, where 12345 ticks at 2 decimals mean 123.45. Most tests run a table of inputs and exact
 * results, chosen around halves, signs and decimals out of range. One test compares the formatter
 * with printf over a repeatable pseudo-random sequence.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "session/PriceFunctions.h"

namespace {

TEST(PriceFunctions, RoundToTicksRoundsHalfAwayFromZero) {
  struct Case {
    int decimals;
    double value;
    int64_t ticks;
  } cases[] = {
      {2, 1.235, 124},   {2, -1.5, -150},   {2, 0.0, 0},        {0, 2.5, 3},          {0, -2.5, -3},
      // The double nearest 1.005 and 2.675 lies below them, that of 1.235 above.
      {2, 1.005, 100},   {2, 2.675, 267},   {3, 0.0005, 1},     {2, 123.45, 12345},   {2, -0.125, -13},
      {-1, 25.0, 3},     {-2, 149.0, 1},    {2, 1e300, INT64_MAX / 10},
  };
  // Negative decimals round to tens or hundreds: 25.0 at -1 is 2.5 tens and gives 3, 149.0 at -2
  // gives 1. A value too large for the result is capped at INT64_MAX / 10 instead of overflowing.
  for (const Case& c : cases)
    EXPECT_EQ(RoundToTicks(c.decimals, c.value), c.ticks) << c.value << " at " << c.decimals;
}

TEST(PriceFunctions, RoundToTicksOfNanIsZero) { EXPECT_EQ(RoundToTicks(2, std::nan("")), 0); }

TEST(PriceFunctions, Round2Table) {
  struct Case {
    double value, rounded;
  } cases[] = {
      {2.005, 2.00}, {-1.126, -1.13}, {1.125, 1.13}, {0.0, 0.0}, {-0.004, 0.0}, {99.999, 100.0}, {1.994, 1.99},
  };
  for (const Case& c : cases) EXPECT_EQ(Round2(c.value), c.rounded) << c.value;
}

// Parsing takes the leading number, skips blanks before it and ignores what follows, so "7.1x" at
// 1 gives 71. Text without a number gives 0, the same as a real zero price.
TEST(PriceFunctions, ParsePriceTicks) {
  struct Case {
    const char* text;
    int decimals;
    int64_t ticks;
  } cases[] = {
      {"12.345", 2, 1235}, {"abc", 2, 0}, {"", 3, 0}, {"  -1.5", 2, -150}, {"7.1x", 1, 71}, {"1e2", 0, 100},
  };
  for (const Case& c : cases) EXPECT_EQ(ParsePriceTicks(c.text, c.decimals), c.ticks) << c.text;
}

TEST(PriceFunctions, InversePow10) {
  EXPECT_DOUBLE_EQ(InversePow10(0), 1.0);
  EXPECT_EQ(InversePow10(3), 0.001);
  EXPECT_EQ(InversePow10(2), 0.01);
}

// The blank flag turns a value next to zero into empty text: 1e-8 is blank, -2e-8 is not. Decimals
// outside 0 to 6 format as 0 decimals. The value is raised by 1e-8 first, so -0.125 at 2 becomes
// -0.12499999 and prints "-0.12", while 2.675 prints "2.68".
TEST(PriceFunctions, FormatDecimalTable) {
  struct Case {
    bool blank;
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {true, 0.0, 2, ""},         {false, 0.0, 2, "0.00"},     {false, 1.5, 0, "2"},
      {false, 1.5, 7, "2"},       {false, -0.125, 2, "-0.12"}, {true, 1e-8, 2, ""},
      {true, 123.456, 1, "123.5"}, {false, 0.1, 6, "0.100000"}, {false, 2.675, 2, "2.68"},
      {true, -2e-8, 3, "-0.000"}, {false, 12.0, -1, "12"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatDecimal(c.blank, c.value, c.decimals), c.text) << c.value << " at " << c.decimals;
}

TEST(PriceFunctions, FormatDecimalRoundsAsPrintfDoes) {
  // Halfway cases and their neighbours, negative values, large values.
  uint64_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    // The seed is fixed and unsigned overflow wraps, so a failure repeats on each run. The top
    // three bits give 0 to 6 decimals, and lower bits give a value within a billion either way,
    // divided by up to 10^7.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const int decimals = int(state >> 61) % 7;
    const double value = (double(int64_t(state >> 20) % 2000000000) - 1e9) / std::pow(10.0, int(state >> 58) % 8);
    char expected[400];
    std::snprintf(expected, sizeof expected, "%.*f", decimals, value + 1e-8);
    ASSERT_EQ(FormatDecimal(false, value, decimals), expected) << value << " at " << decimals;
  }
}

// Zero ticks give the caller's placeholder. Decimals of 7 leave the ticks unscaled, so 12345 stays
// "12345".
TEST(PriceFunctions, FormatTicksTable) {
  struct Case {
    double ticks;
    int decimals;
    const char* text;
  } cases[] = {
      {12345, 2, "123.45"}, {0, 2, "--"},      {12345, 0, "12345"}, {5, 3, "0.005"},
      {12345, 7, "12345"},  {-250, 1, "-25.0"}, {1, 6, "0.000001"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatTicks("--", c.ticks, c.decimals), c.text) << c.ticks;
}

TEST(PriceFunctions, DateNumberToTimeGivesLocalMidnight) {
  std::tm want{};
  want.tm_year = 124;
  want.tm_mon = 2;
  want.tm_mday = 15;
  want.tm_isdst = -1;
  // The digits read as year, month, day and time; the time 123045 is dropped.
  EXPECT_EQ(DateNumberToTime(20240315123045LL), std::mktime(&want));

  std::tm jan{};
  jan.tm_year = 124;
  jan.tm_mday = 1;
  jan.tm_isdst = -1;
  // A month and day of zero stand for January and the 1st.
  EXPECT_EQ(DateNumberToTime(20240000000000LL), std::mktime(&jan));
}

TEST(PriceFunctions, DateNumberToTimeRefusesInvalidDates) {
  EXPECT_FALSE(DateNumberToTime(18991231000000LL).has_value());
  EXPECT_FALSE(DateNumberToTime(20241301000000LL).has_value());
  EXPECT_FALSE(DateNumberToTime(20240132000000LL).has_value());
  EXPECT_FALSE(DateNumberToTime(0).has_value());
}

TEST(PriceFunctions, TicksToPrice) {
  EXPECT_EQ(TicksToPrice(12345, 2), 123.45);
  EXPECT_EQ(TicksToPrice(12345, 0), 12345.0);
  EXPECT_EQ(TicksToPrice(90, 2), 0.9);
}

}  // namespace
