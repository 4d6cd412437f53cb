// The issue market's quotes through the day: prices walk, the day's high,
// low, volume and turnover grow with every deal, and the volume ratio is the
// day's pace over the days before, so it differs between goods and moves.
#include <gtest/gtest.h>

#include <ctime>
#include <set>

#include "exchange_sim/SlLiveQuotes.h"

namespace {

using exsim::SlLiveQuotes;
using exsim::SlQuoteMarket;
using exsim::SlSnapshot;

SlQuoteMarket Market() {
  std::string error;
  auto m = exsim::ParseSlQuoteMarket(
      "[issue]\n"
      "goods.TEA01 = 2 1 5 1 12500 普洱茶饼\n"
      "goods.TEA02 = 2 2 5 1 8800 红茶礼盒\n"
      "goods.RICE01 = 2 3 5 1 5600 五常大米\n"
      "goods.WINE01 = 2 4 2 1 36800 宁夏干红\n",
      &error);
  EXPECT_TRUE(m) << error;
  return m.value_or(SlQuoteMarket{});
}

// Local 10:00 of a weekday: 30 minutes into the default morning session.
int64_t TenOClock() {
  std::tm tm{};
  tm.tm_year = 2026 - 1900;
  tm.tm_mon = 11;
  tm.tm_mday = 17;
  tm.tm_hour = 10;
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm));
}

TEST(SlLiveQuotes, VolumeRatioIsTheDaysPaceOverTheAveragePace) {
  const struct {
    double volume, minutes, average;
    uint32_t ratio;
  } cases[] = {
      {600, 30, 20, 100},  // the usual pace
      {900, 30, 20, 150}, {300, 30, 20, 50}, {1234, 10, 100, 123},
      {0, 30, 20, 0},     {600, 0, 20, 0},  // no minute traded: no ratio
      {600, 30, 0, 0},                      // no earlier days
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.volume);
    EXPECT_EQ(SlLiveQuotes::VolumeRatio(c.volume, c.minutes, c.average), c.ratio);
  }
}

TEST(SlLiveQuotes, MinutesTradedCountOnlyTheSessions) {
  exsim::SlGoods g;  // 9:30-11:30, 13:00-15:00
  const int64_t ten = TenOClock();
  EXPECT_DOUBLE_EQ(SlLiveQuotes::MinutesTraded(g, ten), 30);
  EXPECT_DOUBLE_EQ(SlLiveQuotes::MinutesTraded(g, ten + 4 * 3600), 120 + 60);  // 14:00
  EXPECT_DOUBLE_EQ(SlLiveQuotes::MinutesTraded(g, ten + 10 * 3600), 240);      // after the close
  EXPECT_DOUBLE_EQ(SlLiveQuotes::MinutesTraded(g, ten - 2 * 3600),
                   1);  // before the open: at least one
}

TEST(SlLiveQuotes, QuotesMoveAndTheDayAddsUp) {
  const SlQuoteMarket market = Market();
  SlLiveQuotes live(market, TenOClock());
  const SlSnapshot first = *live.Snapshot("TEA01");
  EXPECT_FALSE(live.Snapshot("WINE01")) << "a goods open for subscription is not traded";
  std::set<uint32_t> lasts{first.last};
  SlSnapshot s = first;
  for (int step = 1; step <= 40; ++step) {
    const SlSnapshot before = s;
    live.Step(TenOClock() + step);
    s = *live.Snapshot("TEA01");
    lasts.insert(s.last);
    // Every step is a deal: volume and turnover grow by it.
    EXPECT_GT(s.curVolume, 0);
    EXPECT_DOUBLE_EQ(s.volume, before.volume + s.curVolume);
    EXPECT_GT(s.amount, before.amount);
    EXPECT_GE(s.high, s.last);
    EXPECT_LE(s.low, s.last);
    EXPECT_EQ(s.time, TenOClock() + step);
    // The book stays around the price: bids below, asks above.
    EXPECT_LT(s.depth[0].price, s.last);
    EXPECT_GT(s.depth[1].price, s.last);
    // The walk leans back before it strays far from the previous close.
    EXPECT_LE(s.last, s.preClose + s.preClose * 3 / 100 + 2 * (s.preClose / 1000));
    EXPECT_GE(s.last + s.preClose * 3 / 100 + 2 * (s.preClose / 1000), s.preClose);
  }
  EXPECT_GT(lasts.size(), 3u) << "the price moves";
  EXPECT_EQ(s.preClose, first.preClose);
}

TEST(SlLiveQuotes, VolumeRatioIsMeasuredPerGoodsNotFixed) {
  const SlQuoteMarket market = Market();
  const int64_t now = TenOClock();
  SlLiveQuotes live(market, now);
  std::set<uint32_t> ratios;
  for (const char* code : {"TEA01", "TEA02", "RICE01"}) {
    const SlSnapshot s = *live.Snapshot(code);
    const exsim::SlGoods& g = *market.Find(code);
    EXPECT_EQ(s.volRatio, SlLiveQuotes::VolumeRatio(s.volume, SlLiveQuotes::MinutesTraded(g, now),
                                                    SlLiveQuotes::AverageMinuteVolume(market, g)))
        << code;
    EXPECT_GT(s.volRatio, 0u) << code;
    EXPECT_NE(s.volRatio, 12345u) << code;
    ratios.insert(s.volRatio);
  }
  EXPECT_EQ(ratios.size(), 3u) << "each goods trades at its own pace";
}

}  // namespace
