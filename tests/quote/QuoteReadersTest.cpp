// Every packet the simulated exchange builds reads back equal to the market
// it was built from, plain and compressed.
#include <vector>

#include "QuoteEngineFixture.h"
#include "base/Gbk.h"

namespace {

// The parameter is true for compressed packets. Each test runs once per mode and expects the type
// letter of that mode, while the content must be the same in both.
class QuoteReadBack : public QuoteEngineTest, public ::testing::WithParamInterface<bool> {};

// Rows are numbered from 1 in show order: CU, XX, AG. A window from 2 for 30 rows is cut at the
// end of the list, and one from 4 lies beyond it, which gives an empty page and no error. XX is
// listed despite its issue status.
TEST_P(QuoteReadBack, ListPageHoldsTheRowsOfItsWindowInShowOrder) {
  const bool zip = GetParam();
  const struct {
    uint16_t first, count;
    std::vector<const char*> codes;
  } cases[] = {{1, 3, {"CU", "XX", "AG"}}, {2, 30, {"XX", "AG"}}, {4, 10, {}}};
  for (const auto& c : cases) {
    auto page = Read<SQuoteListPage>(engine.ListPage(c.first, c.count, zip), zip ? 'I' : 'i');
    EXPECT_EQ(page.uiFirstRow, c.first);
    // Asserted, not just expected, because the loop below indexes the rows by the expected count.
    ASSERT_EQ(page.rows.size(), c.codes.size()) << c.first;
    for (size_t i = 0; i < c.codes.size(); ++i)
      ExpectSnapshot(page.rows[i], engine.Market().Snapshot(Goods(c.codes[i])));
  }
}

TEST_P(QuoteReadBack, DealsAndTicksCarryTheDayDeals) {
  const bool zip = GetParam();
  // One deal list of the market is the source for both packets, so details and ticks must agree
  // entry by entry.
  const auto expected = engine.Market().Deals(Goods("AG"));
  auto deals = Read<SDealDetails>(engine.Deals("AG", zip), zip ? 'S' : 's');
  EXPECT_EQ(deals.head, (stuTickHead{2, "AG"}));
  ASSERT_TRUE(deals.bParsed);
  ASSERT_EQ(deals.details.slquotedetail_size(), static_cast<int>(expected.size()));
  auto ticks = Read<STickSeries>(engine.Ticks("AG", zip), zip ? 'H' : 'h');
  EXPECT_EQ(ticks.head, (stuTickHead{2, "AG"}));
  ASSERT_EQ(ticks.ticks.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto& d = deals.details.slquotedetail(static_cast<int>(i));
    EXPECT_EQ(d.itime(), expected[i].time);
    // The message field is signed while the market's price is not; the cast keeps the comparison
    // between like types.
    EXPECT_EQ(static_cast<uint32_t>(d.iprice()), expected[i].price);
    EXPECT_EQ(d.iqty(), expected[i].volume);
    // The tick record also carries the deal's kind, which the detail checks above do not compare.
    EXPECT_EQ(ticks.ticks[i], (stuTickItem{expected[i].time, expected[i].kind, expected[i].price, expected[i].volume}));
  }
}

TEST_P(QuoteReadBack, KLinesOfEachPeriod) {
  const bool zip = GetParam();
  for (uint16_t period : {1, 5, 60, 100}) {
    auto series = Read<SKLineSeries>(engine.KLines("CU", period, zip), zip ? 'L' : 'l');
    EXPECT_EQ(series.strCode, "CU");
    EXPECT_EQ(series.cDecimals, 0);
    EXPECT_EQ(series.uiPeriod, period);
    const auto bars = engine.Market().Bars(Goods("CU"), period);
    ASSERT_EQ(series.bars.size(), bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
      const auto& b = bars[i];
      // The item takes close before high and low. Keep this order when touching the initializer,
      // as the prices share a form and a swap would still compile.
      EXPECT_EQ(series.bars[i], (stuKLineItem{b.time, b.open, b.close, b.high, b.low, b.amount, b.volume})) << i;
    }
  }
}

TEST_P(QuoteReadBack, MarketSetupCarriesGoodsAndLabels) {
  const bool zip = GetParam();
  auto setup = Read<SMarketSetup>(engine.MarketSetup(zip), zip ? 'z' : 'p');
  ASSERT_TRUE(setup.bParsed);
  // Goods come in the order of the market text, not in show order: AG is at 0 although its show
  // order is 3, and XX is at 2.
  ASSERT_EQ(setup.goods.outslgoods_size(), 3);
  const auto& ag = setup.goods.outslgoods(0);
  EXPECT_EQ(ag.ssgoodscode(), "AG");
  // Names travel as GBK, so they are converted before the comparison with the UTF-8 literal.
  EXPECT_EQ(base::GbkToUtf8(ag.ssgoodsname()), "白银");
  EXPECT_EQ(ag.ishoworder(), 3);
  // The status is a character on the wire: the 5 of the market text arrives as '5', not as the
  // number 5.
  EXPECT_EQ(ag.cissuestatus(), '5');
  EXPECT_EQ(ag.chgoodtype(), '1');
  EXPECT_EQ(ag.imindecimal(), 2);
  EXPECT_EQ(ag.outtradenodes_size(), 2);
  EXPECT_EQ(setup.goods.outslgoods(2).cissuestatus(), '3');
  ASSERT_EQ(setup.goods.outquotelabel_size(), 1);
  EXPECT_EQ(base::GbkToUtf8(setup.goods.outquotelabel(0).sslabelname()), "热门");
  // The text "AG,CU" arrives split into two codes.
  EXPECT_EQ(setup.goods.outquotelabel(0).ssrelationgoods_size(), 2);
}

INSTANTIATE_TEST_SUITE_P(PlainAndCompressed, QuoteReadBack, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Compressed" : "Plain"; });

TEST_F(QuoteEngineTest, SnapshotListsAndDepthReadBack) {
  // Four packet types share one record layout, so the same read and the same checks serve them
  // all.
  for (char type : {'m', 'n', 'o', 'r'}) {
    auto rows = Read<std::vector<stuQuoteData>>(engine.QuoteRecords(type, {"AG", "CU"}), type);
    ASSERT_EQ(rows.size(), 2u);
    ExpectSnapshot(rows[0], engine.Market().Snapshot(Goods("AG")));
    ExpectSnapshot(rows[1], engine.Market().Snapshot(Goods("CU")));
  }
  auto full = Read<std::vector<stuQuoteData>>(engine.FullList('o'), 'o');
  ASSERT_EQ(full.size(), 3u);
  // The full list follows show order, so CU leads although the text names AG first.
  EXPECT_EQ(full[0].strCode, "CU");

  auto depth = Read<std::vector<stuQuoteDepth>>(engine.Depth({"CU", "NONE", "AG"}), 'x');
  // The unknown code is left out and gets no blank row, so AG moves up to index 1.
  ASSERT_EQ(depth.size(), 2u);
  const auto s = engine.Market().Snapshot(Goods("AG"));
  EXPECT_EQ(depth[1].strCode, "AG");
  EXPECT_EQ(depth[1].iDepthLevels, 5);
  EXPECT_EQ(BidLevel(depth[1].depth, 0).uiPrice, s.depth[0].price);
  // Bids start at entry 0 of the snapshot's ten and the fifth ask is entry 9, the last.
  EXPECT_EQ(AskLevel(depth[1].depth, 4).dbVolume, s.depth[9].volume);
}

TEST_F(QuoteEngineTest, TimeShareOfOneDayAndOfSeveral) {
  // Two sessions of 120 minutes each.
  for (char type : {'t', 'u', 'T'}) {
    auto trend = Read<STrendSeries>(engine.Trend(type, "AG"), type);
    EXPECT_EQ(trend.strCode, "AG");
    EXPECT_EQ(trend.iDayTime, 1700000000);
    EXPECT_EQ(trend.uiBasePrice, engine.Market().Snapshot(Goods("AG")).preClose);
    ASSERT_TRUE(trend.bParsed);
    // One point a minute: 2 sessions x 120 minutes.
    ASSERT_EQ(trend.points.sltdate_size(), 240);
    const auto first = engine.Market().Trend(Goods("AG"), 0)[0];
    EXPECT_EQ(trend.points.sltdate(0).uitime(), first.time);
    EXPECT_EQ(static_cast<uint32_t>(trend.points.sltdate(0).uiclose()), first.close);
  }
  auto multi = Read<SMultiDayTrend>(engine.MultiDayTrend("AG"), 'v');
  EXPECT_EQ(multi.strCode, "AG");
  ASSERT_TRUE(multi.bParsed);
  ASSERT_EQ(multi.days.slmulttdate_size(), 3);
  for (const auto& day : multi.days.slmulttdate()) EXPECT_EQ(day.sltdate_size(), 240);
  // Days run from the oldest to the newest.
  EXPECT_LT(multi.days.slmulttdate(0).uitime(), multi.days.slmulttdate(2).uitime());
}

TEST_F(QuoteEngineTest, SpotChartSeriesAndServerTime) {
  auto kdata = Read<SKDataSeries>(engine.KData("SPOT", 5), 'g');
  EXPECT_EQ(kdata.strCode, "SPOT");
  EXPECT_EQ(kdata.cDecimals, 3);
  EXPECT_EQ(kdata.uiPeriod, 5);
  ASSERT_EQ(kdata.bars.size(), 10u);
  // Closes climb by one a bar from the fixture's 4000, so the tenth is 4010.
  EXPECT_EQ(kdata.bars[9].uiClose, 4000u + 9 + 1);
  auto ticks = Read<std::vector<stuStkDataItem>>(engine.StkData("AG"), 'a');
  ASSERT_EQ(ticks.size(), 5u);
  // The same climb from AG's 505000: the fifth tick is 505004.
  EXPECT_EQ(ticks[4].uiPrice, 505004u);
  EXPECT_EQ(Read<int64_t>(engine.ServerTime(1700001234), 'w'), 1700001234);
}

}  // namespace
