// Ranges, value-to-pixel mapping and minute filling of the data sets.
#include <cmath>
#include <limits>

#include "ChartFixture.h"

namespace {
// Gives all four prices the same value, so a range computed from such points depends on the close
// alone.
stuTrendPoint Point(uint64_t t, float close, double volume = 0) {
  stuTrendPoint p;
  p.open = p.high = p.low = p.close = close;
  p.volume = volume;
  p.time = t;
  return p;
}
}  // namespace

TEST(TimeShareRange, Cases) {
  // The expected range lies evenly around the base and reaches at least 10% each way: a flat 10
  // gives 9 to 11, a close of 12 gives 8 to 12. Without points the previous close serves as the
  // base, and 100 when that is missing too. The volume scale has a floor as well: a largest volume
  // of 5 gives 20, points without volume give 1000, and no points give 100.
  struct Case {
    const char* name;
    double prevClose;
    float base;
    std::vector<std::pair<float, double>> points;  // close, volume
    float max, min;
    double maxVolume;
  } cases[] = {
      {"empty with a previous close", 10.5, 0, {}, 11.55f, 9.45f, 100},
      {"flat at the base", 0, 10, {{10, 50}, {10, 30}}, 11, 9, 50},
      {"one high point, symmetric", 0, 10, {{12, 5}}, 12, 8, 20},
      {"no volume", 0, 10, {{11, 0}}, 11, 9, 1000},
      {"empty without any base", 0, 0, {}, 110, 90, 100},
  };
  for (const auto& c : cases) {
    CTimeTrendData d;
    d.goods.prevClose = c.prevClose;
    d.goods.status = '2';  // no average line: only the closes count
    d.basePrice = c.base;
    uint64_t t = 20261211093000ULL;
    // The key is a time written as decimal digits, so adding 100 moves it on by one minute, from
    // 093000 to 093100. That holds only while the minutes stay below 60.
    for (auto [close, vol] : c.points) d.points[t] = Point(t, close, vol), t += 100;
    d.ComputeRange();
    EXPECT_NEAR(d.maxPrice, c.max, 1e-4) << c.name;
    EXPECT_NEAR(d.minPrice, c.min, 1e-4) << c.name;
    EXPECT_DOUBLE_EQ(d.maxVolume, c.maxVolume) << c.name;
    EXPECT_TRUE(std::isfinite(d.PriceToY(d.basePrice))) << c.name;
  }
}

TEST(TimeShareRange, MappingSurvivesNonFiniteInputAndZeroHeight) {
  CTimeTrendData d;
  d.maxPrice = 11;
  d.minPrice = 9;
  d.area = {0, 100, 300, 100};  // zero height
  EXPECT_EQ(d.PriceToY(10), 100.0f);
  d.area = {0, 0, 300, 200};
  // 10 lies halfway between 9 and 11, hence half of the 200 pixels.
  EXPECT_EQ(d.PriceToY(10), 100.0f);
  EXPECT_EQ(d.PriceToY(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  EXPECT_EQ(d.PriceToY(std::numeric_limits<float>::infinity()), 0.0f);
  // Equal limits would make the mapping divide by zero; the result is the top of the area instead.
  d.maxPrice = d.minPrice = 10;
  EXPECT_EQ(d.PriceToY(10), 0.0f);
  EXPECT_TRUE(std::isfinite(d.YToPrice(std::numeric_limits<float>::quiet_NaN())));
  for (float v : {std::nanf(""), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
    // The arguments are top, bottom, value, maximum and minimum. A value that is not finite lands
    // on the top edge, for minus infinity as well.
    EXPECT_EQ(CKLineData::ValueToY(10, 110, v, 20, 10), 10);
    EXPECT_EQ(CKLineData::ValueToY(10, 10, 15, 20, 10), 10);
  }
  // 15 is the middle of 10 to 20, so it falls in the middle of 10 to 110.
  EXPECT_EQ(CKLineData::ValueToY(10, 110, 15, 20, 10), 60);
  EXPECT_EQ(CKLineData::ValueToY(10, 110, 25, 20, 10), 10);  // held inside the pane
  EXPECT_TRUE(std::isfinite(CKLineData::YToValue(10, 10, 5, 20, 10)));
}

TEST(MinuteFilling, LunchBreakIsSkippedAndTheAfternoonFilled) {
  CTimeTrendData d;
  d.hours = stuTradeHours::TimeShareDefault();
  d.basePrice = 10;
  d.points[20261211112900ULL] = Point(20261211112900ULL, 10.5f, 3);
  // The end of the morning, 11:30, is filled too, while 11:31 and 13:29 lie outside the sessions
  // and get no point.
  d.FillMinutes(20261211112900ULL, 20261211133100ULL);
  EXPECT_TRUE(d.points.count(20261211113000ULL));
  EXPECT_TRUE(d.points.count(20261211133000ULL));
  EXPECT_FALSE(d.points.count(20261211113100ULL));
  EXPECT_FALSE(d.points.count(20261211132900ULL));
  // A filled minute carries on the last close across the break, 10.5 and not the base price of 10,
  // and has no volume of its own.
  EXPECT_FLOAT_EQ(d.points[20261211133000ULL].close, 10.5f);
  EXPECT_EQ(d.points[20261211133000ULL].volume, 0);
}

TEST(MinuteFilling, NightSessionAndTheDaySessionAfterItBothFill) {
  CTimeTrendData d;
  d.hours.count = 2;
  d.hours.session[0] = {210000, 263000};  // 21:00 to 02:30 the next day
  d.hours.session[1] = {90000, 113000};
  d.basePrice = 5;
  d.FillMinutes(20261210210000ULL, 20261211100000ULL);
  EXPECT_TRUE(d.points.count(20261210235900ULL));
  EXPECT_TRUE(d.points.count(20261211000000ULL));
  EXPECT_TRUE(d.points.count(20261211023000ULL));
  EXPECT_FALSE(d.points.count(20261211030000ULL));
  EXPECT_TRUE(d.points.count(20261211090000ULL));
  EXPECT_TRUE(d.points.count(20261211095900ULL));
  // The night runs from 21:00 to 02:30 with both ends counted, 330 + 1 minutes. The day gives 9:00
  // to 9:59, 60 minutes, because the end passed to FillMinutes is itself left out.
  EXPECT_EQ(d.points.size(), size_t(331 + 60));
}

TEST(MinuteFilling, IsBoundedToTwoDays) {
  CTimeTrendData d;
  d.hours.count = 1;
  d.hours.session[0] = {0, 235900};
  d.FillMinutes(20200101000000ULL, 20261211000000ULL);
  // The span asked for is almost seven years; without the bound the loop would add millions of
  // points.
  EXPECT_LE(d.points.size(), size_t(48 * 60 + 1));
  CTimeTrendData bad;
  bad.hours = d.hours;
  bad.FillMinutes(20261211000000ULL, 5);  // no date at the end
  EXPECT_TRUE(bad.points.empty());
}

TEST(KLineView, WindowAndNeighbours) {
  CKLineData d;
  d.SetArea(0, 0, 305, 200);
  EXPECT_EQ(d.barsInView, 30);
  // Adding 1000000 raises the day digits and soon yields days such as 32. That does no harm here,
  // since the test needs only rising keys.
  for (int i = 0; i < 100; ++i) d.bars[20260101000000ULL + uint64_t(i) * 1000000] = stuKLineBar{};
  d.ComputeView(true);
  // With 100 bars and 30 in view, the window at the newest end starts at index 70.
  auto it = std::next(d.bars.begin(), 70);
  EXPECT_EQ(d.firstKey, it->first);
  // The first bar has none before it, so its own key comes back.
  EXPECT_EQ(d.PrevKey(d.bars.begin()->first), d.bars.begin()->first);
  EXPECT_EQ(d.NextKey(it->first), std::next(it)->first);
}

TEST(KLineView, EmptyRangeUsesThePreviousCloseOrOneHundred) {
  CKLineData d;
  d.ComputeRange();
  EXPECT_FLOAT_EQ(d.baseValue, 100);
  // The empty range again reaches 10% above its base: 100 gives 110, and 20 gives 22.
  EXPECT_FLOAT_EQ(d.maxValue, 110);
  CKLineData e;
  e.goods.prevClose = 20;
  e.ComputeRange();
  EXPECT_FLOAT_EQ(e.maxValue, 22);
}

TEST(RightPanel, StatisticsFromASnapshot) {
  stuQuoteRow row;
  row.code = "A1";
  row.decimals = 2;
  row.stock = 1000;
  row.quote.uiPreClose = 1000;
  row.quote.uiLast = 1100;
  row.quote.dbVolume = 50;
  row.quote.iAmount = 50 * 1100;  // hundredths
  row.quote.depth[0] = {1099, 30};  // bid 1
  row.quote.depth[1] = {1101, 10};  // ask 1
  CRightPanelData d;
  d.SetQuote(row);
  EXPECT_FLOAT_EQ(d.change, 1.0f);
  EXPECT_FLOAT_EQ(d.changePercent, 10.0f);
  // The ratio is the difference of bid and ask volume over their sum, in percent: (30 - 10) / (30
  // + 10) is 50.
  EXPECT_FLOAT_EQ(d.orderRatio, 50.0f);
  EXPECT_FLOAT_EQ(d.orderDiff, 20.0f);
  // 50 traded out of a stock of 1000 is 5%.
  EXPECT_FLOAT_EQ(d.turnoverRate, 5.0f);
  // The amount over the volume is 1100 hundredths, shown as 11.00 with two decimals.
  EXPECT_FLOAT_EQ(d.average, 11.0f);
  // Without a previous close there is nothing to compare with, so both changes must return to 0
  // and not keep the earlier figures.
  row.quote.uiPreClose = 0;
  d.SetQuote(row);
  EXPECT_EQ(d.change, 0);
  EXPECT_EQ(d.changePercent, 0);
}
