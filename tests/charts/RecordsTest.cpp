// Chart records, conversions, trading hours and the shared formatting.
#include <cmath>
#include <limits>

#include "session/quote/QuoteReaders.h"
#include "ChartFixture.h"

TEST(ChartRecords, QuoteConversionsScaleByDecimalsAndDropSecondsWhenAsked) {
  stuChartQuote q = Quote(LocalSeconds(2026, 12, 11, 9, 30, 45), 0, 0, 0, 0);
  // Prices and amount arrive as whole numbers and are divided by 10 to the power of decimals:
  // 123456 becomes 1234.56, 12345 becomes 123.45.
  q.open = 123456;
  q.high = 123500;
  q.low = 123000;
  q.close = 123400;
  q.decimals = 2;
  q.amount = 12345;
  q.volume = 7;
  stuTrendPoint p;
  p.FromQuote(q, true);
  EXPECT_FLOAT_EQ(p.open, 1234.56f);
  EXPECT_DOUBLE_EQ(p.amount, 123.45);
  EXPECT_EQ(p.time, 20261211093000ULL);
  p.FromQuote(q, false);
  EXPECT_EQ(p.time, 20261211093045ULL);
  q.decimals = 0;
  stuKLineBar b;
  b.FromQuote(q);
  EXPECT_FLOAT_EQ(b.open, 123456.0f);
  EXPECT_EQ(b.time, 20261211093000ULL);
  // b still holds the time set above, so a 0 shows that a quote without one overwrites it.
  q.time = 0;
  b.FromQuote(q);
  EXPECT_EQ(b.time, 0u);
}

TEST(ChartRecords, ANewBarHasNoIndicatorValues) {
  stuKLineBar b;
  for (auto& pane : b.index)
    for (float v : pane) EXPECT_EQ(v, kNoValue);
}

TEST(ChartRecords, DealVolumeSaturatesInsteadOfBecomingInfinite) {
  stuChartQuote q = Quote(100, 1, 1, 1, 1);
  // A float ends near 3.4e38, so 1e300 needs a limit to stay finite.
  q.volume = 1e300;
  stuPricePoint p;
  p.FromQuote(q);
  EXPECT_TRUE(std::isfinite(p.volume));
  q.volume = std::numeric_limits<double>::quiet_NaN();
  p.FromQuote(q);
  EXPECT_EQ(p.volume, 0.0f);
}

TEST(ChartRecords, TradingHours) {
  stuTradeHours h = stuTradeHours::TimeShareDefault();
  EXPECT_EQ(h.TotalMinutes(), 270);
  EXPECT_TRUE(h.Contains(113000));
  EXPECT_FALSE(h.Contains(113001));
  // 11:30 and 13:30 share offset 150, so the midday break takes no width; 12:00 inside it gives
  // -1.
  EXPECT_EQ(h.MinuteOffset(113000), 150);
  EXPECT_EQ(h.MinuteOffset(133000), 150);
  EXPECT_EQ(h.MinuteOffset(153000), 270);
  EXPECT_EQ(h.MinuteOffset(120000), -1);
  // The session times copied from h stay filled; the count alone must void them.
  for (int count : {0, 11}) {
    stuTradeHours bad = h;
    bad.count = uint8_t(count);
    EXPECT_EQ(bad.TotalMinutes(), 0);
    EXPECT_EQ(bad.SessionCount(), 0);
    EXPECT_FALSE(bad.Contains(100000));
  }
  // Minutes carry at 60: 9:30 plus 90 minutes is 11:00, where adding 3 times 3000 would give
  // 102000.
  EXPECT_EQ(AddHalfHours(93000, 3), 110000);
  // Hours past 24 belong to the next morning: 26:30 reads 02:30.
  EXPECT_EQ(FormatHourMinute(263000), "02:30");
  EXPECT_EQ(FormatHourMinute(90500), "09:05");
}

TEST(ChartRecords, QuoteListTitles) {
  ASSERT_EQ(QuoteListTitles().size(), 22u);
  EXPECT_EQ(QuoteListTitles()[0], "编号");
  EXPECT_EQ(QuoteListTitles()[21], "换手率%");
}

TEST(ChartRecords, SnapshotReadIsBoundedAndReadsTheNineByteCode) {
  uint8_t raw[kQuoteDataSize] = {};
  const char code[] = "ABCDEFGHIJK";  // longer than the field: only 9 bytes belong to it
  // 'J' and 'K' land in bytes 20 and 21, just past the code field at 11 to 19, which needs no
  // terminator.
  std::memcpy(raw + 11, code, 11);
  raw[40] = 0x10;  // last price 16
  EXPECT_FALSE(ReadQuoteSnapshot({raw, kQuoteDataSize - 1}));
  const std::optional<stuQuoteData> q = ReadQuoteSnapshot({raw, kQuoteDataSize});
  ASSERT_TRUE(q);
  EXPECT_EQ(q->strCode, "ABCDEFGHI");
  EXPECT_EQ(q->uiLast, 16u);
}

TEST(ChartFormatting, PricesTimesAndColours) {
  struct {
    double v;
    int dec;
    const char* text;
  } prices[] = {{2.345, 2, "2.35"}, {7.0, 9, "7"}, {-0.001, 2, "0.00"}, {1234.5, 0, "1235"},
                {std::numeric_limits<double>::infinity(), 2, "---"}, {std::nan(""), 2, "---"}};
  // 1234.5 rounds away from zero, a tiny negative loses its sign, 9 decimals are treated as none,
  // and infinity or NaN shows dashes.
  for (auto& c : prices) EXPECT_EQ(ChartFormat::Price(c.v, c.dec), c.text) << c.v;
  EXPECT_EQ(ChartFormat::Value(0.00001, 2, "---"), "---");
  // 2026-12-11 is a Friday.
  EXPECT_EQ(ChartFormat::Time(20261211093000ULL, 0), "09:30");
  EXPECT_EQ(ChartFormat::Time(20261211093000ULL, 3), "2026/12/11(五)");
  EXPECT_EQ(ChartFormat::Time(20261211093000ULL, 6), "12/11/(五)");
  EXPECT_EQ(ChartFormat::Time(20261211093000ULL, 7), "");
  // A value without a date, or with month 13, gives empty text instead of a wrong label.
  EXPECT_EQ(ChartFormat::Time(93000, 0), "");
  EXPECT_EQ(ChartFormat::Time(20261311093000ULL, 1), "");
  // Line names are upper-cased after they became UTF-8, ASCII letters only.
  EXPECT_EQ(ChartFormat::UpperAscii("dif"), "DIF");
  EXPECT_EQ(ChartFormat::UpperAscii("均线ma5"), "均线MA5");
  EXPECT_TRUE(SameCode("ag01", "AG01"));
  EXPECT_FALSE(SameCode("ag01", "AG011"));
  EXPECT_EQ(ChartFormat::RiseFall(0.00005f), ChartColors::kLevel);
  EXPECT_EQ(ChartFormat::RiseFall(-0.5f), ChartColors::kFall);
  EXPECT_EQ(ChartFormat::RiseFall(0.5f), ChartColors::kRise);
}

TEST(ChartFormatting, NumbersDoNotFollowTheLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied first because the next setlocale call may overwrite the text old points to.
  std::string saved = old ? old : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale here";
  // EXPECT lets the test go on after a failure, so the process-wide locale is still restored
  // below.
  EXPECT_EQ(ChartFormat::Price(2.5, 2), "2.50");
  std::setlocale(LC_NUMERIC, saved.c_str());
}
