// K-line bars: history, real-time merging by period, and the period titles.
#include "ChartFixture.h"

namespace {

// One data object with its graph, built anew for each case so that no bar carries over. The last
// argument of PushRecord tells history (0) from real-time quotes (1); a history bar has volume 10.
struct KLine {
  CKLineData data;
  CKLineGraph graph;
  explicit KLine(int period) {
    graph.SetData(&data);
    graph.SetPeriod(period);
  }
  void History(int32_t t, double o, double h, double l, double c) { graph.PushRecord(Quote(t, o, h, l, c, 10), 0); }
  void Live(int32_t t, double price, double volume = 1) { graph.PushRecord(Quote(t, price, price, price, price, volume), 1); }
  std::vector<uint64_t> Keys() const {
    std::vector<uint64_t> k;
    for (auto& [key, b] : data.bars) k.push_back(key);
    return k;
  }
};

}  // namespace

TEST(KLineMerge, MinutePeriodsOpenBarsAtThePeriodBoundary) {
  // The last bar is at lastHour:lastMinute and the quote follows. A new key is the quote's time
  // rounded down to the period: 10:12 with 5 minutes gives 10:10. The skipped 10:05 gets no bar of
  // its own, so two keys are expected.
  struct Case {
    int period;
    int lastHour, lastMinute;
    int hour, minute, second;
    uint64_t newKey;  // 0: merged into the last bar
  } cases[] = {
      {5, 10, 0, 10, 4, 59, 0},
      {5, 10, 0, 10, 5, 0, 20261211100500ULL},
      {5, 10, 0, 10, 12, 0, 20261211101000ULL},
      {60, 9, 0, 10, 30, 0, 20261211100000ULL},
      {30, 13, 30, 14, 10, 0, 20261211140000ULL},
      {5, 10, 0, 9, 58, 0, 0},  // a late quote goes into the last bar
  };
  for (const auto& c : cases) {
    KLine k(c.period);
    k.History(LocalSeconds(2026, 12, 11, c.lastHour, c.lastMinute), 10, 10.5, 9.5, 10);
    k.Live(LocalSeconds(2026, 12, 11, c.hour, c.minute, c.second), 11);
    auto keys = k.Keys();
    if (c.newKey == 0) {
      ASSERT_EQ(keys.size(), 1u) << c.period << " " << c.hour << ":" << c.minute;
      EXPECT_FLOAT_EQ(k.data.bars.begin()->second.high, 11);
      EXPECT_FLOAT_EQ(k.data.bars.begin()->second.close, 11);
    } else {
      ASSERT_EQ(keys.size(), 2u) << c.period << " " << c.hour << ":" << c.minute;
      EXPECT_EQ(keys.back(), c.newKey);
      // The opened bar starts from the live price 11, not from the previous close 10.
      const stuKLineBar& opened = k.data.bars.rbegin()->second;
      EXPECT_FLOAT_EQ(opened.open, 11);
      // Its indicator groups wait for the next calculation: no value, never 0.
      EXPECT_EQ(opened.index[0][0], kNoValue);
      EXPECT_EQ(opened.index[2][4], kNoValue);
    }
  }
}

TEST(KLineMerge, AMergeChangesTheHighOrTheLowNotBoth) {
  KLine k(5);
  k.History(LocalSeconds(2026, 12, 11, 10, 0), 10, 10.5, 9.5, 10);
  // This quote passes both ends of the bar, 11 over 10.5 and 9 under 9.5. The high is taken and
  // the low stays 9.5; the volume adds up to 10 + 4 = 14.
  stuChartQuote q = Quote(LocalSeconds(2026, 12, 11, 10, 1), 10, 11, 9, 10.2, 4);
  k.graph.PushRecord(q, 1);
  const stuKLineBar& b = k.data.bars.begin()->second;
  EXPECT_FLOAT_EQ(b.high, 11);
  EXPECT_FLOAT_EQ(b.low, 9.5);
  EXPECT_FLOAT_EQ(b.close, 10.2f);
  EXPECT_DOUBLE_EQ(b.volume, 14);
  EXPECT_FLOAT_EQ(b.open, 10);
}

TEST(KLineMerge, DayWeekMonthMergeTheSamePeriodButNeverRewriteAnOlderOne) {
  struct Case {
    int period;
    int y, m, d;  // the quote's date; the last bar is Friday 2026-12-11
    bool merged;
  } cases[] = {
      {100, 2026, 12, 11, true},  {100, 2026, 12, 14, false}, {101, 2026, 12, 9, true},
      {101, 2026, 12, 14, false}, {102, 2026, 12, 30, true},  {102, 2027, 1, 4, false},
  };
  for (const auto& c : cases) {
    KLine k(c.period);
    k.History(LocalSeconds(2026, 12, 11), 10, 10.5, 9.5, 10);
    k.Live(LocalSeconds(c.y, c.m, c.d, 10, 0), 12);
    // Unlike the minute periods, a quote of a later day, week or month opens no bar: it is dropped
    // and the high stays 10.5. Wednesday the 9th still merges into the week of Friday the 11th.
    ASSERT_EQ(k.data.bars.size(), 1u);
    EXPECT_EQ(k.data.bars.begin()->second.high, c.merged ? 12.0f : 10.5f) << c.period << " " << c.m << "/" << c.d;
  }
}

TEST(KLineMerge, NothingIsKeptWithoutHistoryOrPeriod) {
  KLine live(5);
  live.Live(LocalSeconds(2026, 12, 11, 10, 0), 11);
  EXPECT_TRUE(live.data.bars.empty());
  KLine none(0);
  none.History(LocalSeconds(2026, 12, 11, 10, 0), 10, 10, 10, 10);
  EXPECT_TRUE(none.data.bars.empty());
  KLine replace(100);
  replace.History(LocalSeconds(2026, 12, 11), 10, 10.5, 9.5, 10);
  // A second history record of the same time replaces the bar. A merge would have kept the open at
  // 10.
  replace.History(LocalSeconds(2026, 12, 11), 20, 20.5, 19.5, 20);
  ASSERT_EQ(replace.data.bars.size(), 1u);
  EXPECT_FLOAT_EQ(replace.data.bars.begin()->second.open, 20);
}

TEST(KLineMerge, PeriodTitlesAndZoomSteps) {
  EXPECT_EQ(PeriodTitle(100), "日K线");
  EXPECT_EQ(PeriodTitle(5), "5分钟K线");
  EXPECT_EQ(PeriodTitle(998), "");
  struct {
    int s, w;
  } widths[] = {{61, 53}, {60, 46}, {21, 16}, {19, 15}, {16, 13}, {14, 11}, {12, 9}, {10, 4}, {7, 5}, {4, 3}, {2, 1}};
  // The widths come from steps and do not simply grow with the pitch: 10 gives 4, but 7 gives 5.
  for (auto& c : widths) EXPECT_EQ(CKLineGraph::BodyWidthFor(c.s), c.w) << c.s;
  KLine k(100);
  k.data.barPitch = 59;
  // 59 + 2 would be 61, but the pitch stops at 60. The body is still 53, the width listed for 61;
  // 60 itself would give 46.
  k.graph.Zoom(2);
  EXPECT_EQ(k.data.barPitch, 60);
  EXPECT_EQ(k.data.bodyWidth, 53);
  k.data.barPitch = 11;
  k.graph.Zoom(-2);
  EXPECT_EQ(k.data.barPitch, 9);
  EXPECT_EQ(k.data.bodyWidth, 4);
}
