// The issue-market store fed by the simulated exchange's packets: the market
// set-up and list pages fill the fake chart, subscriptions go out, real-time
// quotes and depth reach subscribed rows, and the series reach the chart.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FakeLinkPort.h"
#include "FakeSlChart.h"
#include "FakeTick.h"
#include "exchange_sim/SlQuoteEngine.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/SlDataStore.h"

namespace {

// 400 generated goods plus two sharing show order 5 with SL0005, one of
// type '2' and one not in issue status '5'.
const char* const kStoreMarket =
    "[issue]\n"
    "day = 1700000000\n"
    "generate = 400 SL\n"
    "goods.EQ1 = 2 5 5 1 2000 等序甲\n"
    "goods.EQ2 = 2 5 5 1 2100 等序乙\n"
    "goods.T2A = 2 9 5 2 3000 特种甲\n"
    "goods.OFF = 2 7 3 1 1000 停牌\n"
    "label.7 = 0 热门 SL0001,EQ1\n";
// The 400 generated goods plus EQ1, EQ2 and T2A. OFF is known to the store but not listed, so the
// goods count is 404 while the list has 403 rows.
constexpr size_t kListed = 403;

// Connects the store to a simulated quote engine: the engine produces packets, Apply hands them to
// OnQuotePacket, and the results appear in the fake chart, in the store's getters or as packets on
// the fake port. Market set-up has to come first, since it creates the goods and rows that list
// pages, quotes and depth refer to. A pending list request holds back real-time quotes until an
// answer or a time-out. The view shown by the chart, its goods and its period decide what the
// store lets through.
class SlStoreTest : public ::testing::Test {
 protected:
  SlStoreTest() : port(new FakeLinkPort), comm(&session, std::unique_ptr<CLinkPort>(port)) {
    store.m_pComm = &comm;
    store.SetChart(chart);
  }
  // A market text that does not parse is reported as a test failure and replaced by an empty
  // market, so construction can go on.
  static exsim::SlQuoteMarket Market() {
    std::string error;
    auto m = exsim::ParseSlQuoteMarket(kStoreMarket, &error);
    EXPECT_TRUE(m) << error;
    return m.value_or(exsim::SlQuoteMarket{});
  }
  void Apply(const std::string& packet) {
    store.OnQuotePacket({reinterpret_cast<const uint8_t*>(packet.data()), packet.size()});
  }
  // Gives the most recent quote packet, or an empty one if nothing was sent, so a missing packet
  // shows up as a failed comparison.
  std::vector<uint8_t> LastQuoteSent() {
    auto sent = port->Sent(E_LinkId_Quote);
    return sent.empty() ? std::vector<uint8_t>{} : sent.back();
  }
  // Brings the store to its normal running state: goods known, rows filled and the first list
  // request answered.
  void SetUpList() {
    Apply(engine.MarketSetup(false));
    Apply(engine.ListPage(1, 1000, true));
  }

  CDataProcess session;
  FakeLinkPort* port;
  CClientComm comm;
  CSlDataStore store;
  std::shared_ptr<FakeSlChart> chart = std::make_shared<FakeSlChart>();
  exsim::ExchangeSim sim{exsim::Scenario{}};
  // Depends on sim, which therefore has to be declared before it.
  exsim::SlQuoteEngine engine{sim, Market()};
};

// The expected request is little-endian: the length 8, the type 'i', four zero bytes, first row 1
// and row count 1000 (0xe8, 0x03). The length counts the bytes after the type, so the packet has
// 13.
TEST_F(SlStoreTest, MarketSetupBuildsRowsForListedGoodsAndAsksForTheList) {
  Apply(engine.MarketSetup(false));
  EXPECT_EQ(store.GoodsCount(), 404u);
  ASSERT_EQ(chart->rows.size(), kListed);
  EXPECT_EQ(chart->rows.count("OFF"), 0u);
  // Goods of type '2' come first; equal show orders keep both rows.
  EXPECT_EQ(chart->rows.at("T2A").iRow, 1);
  // T2A takes row 1, so the first generated goods moves to row 2.
  EXPECT_EQ(chart->rows.at("SL0001").iRow, 2);
  EXPECT_EQ(chart->rows.count("EQ1") + chart->rows.count("EQ2") + chart->rows.count("SL0005"), 3u);
  EXPECT_EQ(chart->rows.at("EQ1").strName, "等序甲");
  ASSERT_EQ(store.QuoteLabels().size(), 1u);
  // The market gives the label id 7, which the store raises by 100.
  EXPECT_EQ(store.QuoteLabels()[0].iLabelId, 107);
  // Then the list request with the chart's range, pending until answered.
  EXPECT_EQ(LastQuoteSent(), (std::vector<uint8_t>{8, 0, 0, 0, 'i', 0, 0, 0, 0, 1, 0, 0xe8, 0x03}));
  EXPECT_TRUE(store.m_bQuotePending);
}

TEST_F(SlStoreTest, CompressedListPageFillsTheChartInShowOrder) {
  // Set before the set-up packet because handling that packet already sends the list request, with
  // type 'I' instead of 'i'.
  store.m_bCompressed = true;
  Apply(engine.MarketSetup(true));
  EXPECT_EQ(static_cast<char>(LastQuoteSent().at(4)), 'I');
  // The set-up has updated the rows once already; counting restarts so that just the list page is
  // measured.
  chart->rowUpdates = 0;
  Apply(engine.ListPage(1, 1000, true));
  EXPECT_FALSE(store.m_bQuotePending);
  EXPECT_EQ(chart->type, 4);
  EXPECT_EQ(chart->rowUpdates, static_cast<int>(kListed));
  EXPECT_EQ(chart->rowStates.size(), kListed);
  EXPECT_EQ(chart->firstRow, 1);
  EXPECT_EQ(chart->rows.at("SL0400").quote.uiLast, 1400u);
  // The highest show order lands on the last of the 403 rows.
  EXPECT_EQ(chart->rows.at("SL0400").iRow, static_cast<int>(kListed));
  EXPECT_EQ(chart->rows.at("EQ2").quote.uiLast, 2100u);

  // A later page numbers its rows from its own first row.
  Apply(engine.ListPage(31, 30, false));
  EXPECT_EQ(chart->firstRow, 31);
  // Row states are replaced by each page and not added to those of the page before.
  EXPECT_EQ(chart->rowStates.size(), 30u);
}

TEST_F(SlStoreTest, SubscriptionOfTheListGoesOutAsOnePacketOfTheFirstHundred) {
  SetUpList();
  store.m_bFilterGoods = true;
  store.UpdateSubscription();
  EXPECT_EQ(store.Subscriptions().size(), kListed);
  const auto packet = LastQuoteSent();
  // Five header bytes and 100 codes of ten bytes each. The set keeps all 403 codes, but the packet
  // stops at a hundred.
  ASSERT_EQ(packet.size(), 1005u);
  EXPECT_EQ(static_cast<char>(packet[4]), 'y');
  // The set is sorted, so EQ1 comes before the SL codes; a short code is filled with zero bytes up
  // to ten.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&packet[5]), 10), std::string("EQ1\0\0\0\0\0\0\0", 10));

  // Without the switch the set is kept and nothing is sent.
  store.m_bFilterGoods = false;
  const size_t sent = port->Sent(E_LinkId_Quote).size();
  store.UpdateSubscription();
  EXPECT_EQ(port->Sent(E_LinkId_Quote).size(), sent);
}

TEST_F(SlStoreTest, RealTimeQuotesReachSubscribedRowsOutsideTheListView) {
  SetUpList();
  // With the chart away from the list view, the subscription shrinks to the one goods shown.
  chart->Show("SL0003", 1, 1);
  chart->SetChartType(2);
  store.UpdateSubscription();
  EXPECT_EQ(store.Subscriptions(), (std::set<std::string>{"SL0003"}));
  Apply(engine.QuoteRecords('m', {"SL0003", "SL0004", "NONE"}));
  // SL0004 is known but not subscribed and NONE does not exist, so one record out of three is
  // applied.
  EXPECT_EQ(chart->realtime, (std::vector<std::string>{"SL0003"}));
  // In the list view every known goods applies.
  chart->SetChartType(4);
  chart->realtime.clear();
  Apply(engine.QuoteRecords('m', {"SL0003", "SL0004", "NONE"}));
  EXPECT_EQ(chart->realtime, (std::vector<std::string>{"SL0003", "SL0004"}));
}

TEST_F(SlStoreTest, DepthReplacesTheLevelsOfListedRowsOnly) {
  SetUpList();
  std::string depth = engine.Depth({"SL0002", "OFF"});
  // Byte 17 of the first record, after the five header bytes, is its level count; the change
  // affects SL0002 alone.
  depth[5 + 17] = 3;  // three levels
  Apply(depth);
  // OFF exists in the store but has no row, so its depth is skipped.
  EXPECT_EQ(chart->realtime, (std::vector<std::string>{"SL0002"}));
  EXPECT_EQ(chart->rows.at("SL0002").quote.iDepthLevels, 3);
}

TEST_F(SlStoreTest, AnUnansweredRequestStopsBlockingRealTimeQuotesAfterItsTimeOut) {
  // Replaces the clock, so the time-out can pass without waiting.
  FakeTick tick(1000);
  SetUpList();
  chart->realtime.clear();
  // Sending the request is enough to block; no answer to it is ever applied.
  store.SendQuoteRequest(0, 'h', nullptr);
  Apply(engine.QuoteRecords('m', {"SL0001"}));
  // The quote is dropped while the request is pending and is not kept for later, so it has to be
  // sent again after the time-out.
  EXPECT_TRUE(chart->realtime.empty());
  tick.Advance(CSlDataStore::kQuotePendingTimeoutMs + 1);
  Apply(engine.QuoteRecords('m', {"SL0001"}));
  EXPECT_EQ(chart->realtime, (std::vector<std::string>{"SL0001"}));
}

// Until its first list answer a new store lets no real-time quote through,
// for at most the time-out counted from its construction.
TEST_F(SlStoreTest, ANewStoreWaitsForItsFirstListAnswer) {
  FakeTick tick(5000);
  CSlDataStore fresh;
  EXPECT_TRUE(fresh.QuotePending());
  tick.Advance(CSlDataStore::kQuotePendingTimeoutMs - 1);
  EXPECT_TRUE(fresh.QuotePending());
  // One millisecond before the limit the store still waits; these two take it one past the limit.
  tick.Advance(2);
  EXPECT_FALSE(fresh.QuotePending());

  CSlDataStore answered;
  // A list answer ends the wait at once, without any time passing.
  answered.NoteQuoteAnswer('i');
  EXPECT_FALSE(answered.QuotePending());
}

TEST_F(SlStoreTest, SeriesReachTheChartWithTheirCounts) {
  SetUpList();
  chart->Show("SL0001", 5, 2);
  chart->added.clear();
  // The period matches the chart's, so the ten bars are added and the view changes to type 3.
  Apply(engine.KLines("SL0001", 5, true));
  EXPECT_EQ(chart->added.size(), 10u);
  EXPECT_EQ(chart->type, 3);
  Apply(engine.KLines("SL0001", 60, true));  // another period than the chart's
  EXPECT_EQ(chart->added.size(), 10u);
  chart->Show("SL0001", 100, 2);
  Apply(engine.KLines("SL0001", 100, false));  // day bars: the empty first one is left out
  // The ten bars from before plus nine of the ten day bars.
  EXPECT_EQ(chart->added.size(), 19u);

  chart->added.clear();
  Apply(engine.Trend('T', "SL0001"));  // the chart shows day bars: a late answer changes nothing
  EXPECT_TRUE(chart->added.empty());
  EXPECT_EQ(chart->type, 3);
  chart->Show("SL0001", kSlTimeSharePeriod, 2);
  Apply(engine.Trend('T', "SL0001"));
  // One trading day has 240 points; the multi-day series below brings three days, hence 720 points
  // and three refreshes.
  EXPECT_EQ(chart->added.size(), 240u);
  EXPECT_EQ(chart->type, 2);
  EXPECT_EQ(chart->basePrice, engine.Market().Snapshot(*engine.Market().Find("SL0001")).preClose);

  chart->added.clear();
  chart->refreshes.clear();
  Apply(engine.MultiDayTrend("SL0001"));
  EXPECT_EQ(chart->added.size(), 720u);
  EXPECT_EQ(chart->added.front().multiDay, 1);
  EXPECT_EQ(chart->refreshes.size(), 3u);
  EXPECT_EQ(chart->type, 6);

  chart->added.clear();
  Apply(engine.Ticks("SL0001", true));
  ASSERT_EQ(chart->added.size(), 5u);
  EXPECT_EQ(chart->added.front().tick, 1);
  // Tick prices rise from 1001, so the fifth and last one is 1005.
  EXPECT_EQ(chart->added.front().record.uiClose, 1001u + 4);  // the last tick first

  Apply(engine.Deals("SL0001", true));
  ASSERT_EQ(chart->deals.size(), 5u);
  // The raw price 1001 has two decimals.
  EXPECT_FLOAT_EQ(chart->deals[0].fPrice, 10.01f);

  const std::string trendData = engine.Trend('u', "SL0001");
  // Called directly to check the return value. This series is kept in the store for TrendInfo and
  // not drawn on the chart.
  EXPECT_EQ(store.OnQuotePacket({reinterpret_cast<const uint8_t*>(trendData.data()), trendData.size()}), 1);
  EXPECT_EQ(store.TrendInfo().points.size(), 240u);
  EXPECT_EQ(store.TrendInfo().strCode, "SL0001");
}

// The search ignores case and compares initials, code and name. Goods that are not listed are left
// out, although FindGoods still returns them.
TEST_F(SlStoreTest, SearchFindsListedGoodsByInitialsCodeAndName) {
  Apply(engine.MarketSetup(false));
  EXPECT_EQ(store.Search("sp12").size(), 11u);  // 商品12, 商品120 .. 商品129
  ASSERT_EQ(store.Search("sl0001").size(), 1u);
  EXPECT_EQ(store.Search("sl0001")[0].strName, "商品1");
  ASSERT_EQ(store.Search("等序").size(), 2u);
  EXPECT_EQ(store.Search("DXJ")[0].strCode, "EQ1");
  EXPECT_TRUE(store.Search("OFF").empty());
  EXPECT_TRUE(store.Search("停牌").empty());
  ASSERT_TRUE(store.FindGoods("off"));
  EXPECT_EQ(store.FindGoods("off")->ssGoodsCode, "OFF");
}

// One thread applies packets while the main thread searches, reads and renews the subscription, so
// the goods are rebuilt during the reads.
TEST_F(SlStoreTest, ConcurrentAnswersAndReadsStayConsistent) {
  SetUpList();
  chart->Show("SL0001", 5, 2);
  std::atomic<bool> done{false};
  // The packets are built before the thread starts, so the engine itself is not used from two
  // threads.
  const std::string real = engine.QuoteRecords('m', {"SL0001", "SL0002"});
  const std::string page = engine.ListPage(1, 100, true);
  const std::string setup = engine.MarketSetup(false);
  const std::string trend = engine.Trend('u', "SL0001");
  std::thread quotes([&] {
    for (int i = 0; i < 200; ++i) {
      // Every fiftieth step repeats the market set-up; the others alternate between list pages and
      // real-time quotes.
      Apply(i % 50 == 0 ? setup : i % 2 ? real : page);
      Apply(trend);
    }
    done = true;
  });
  int reads = 0;
  while (!done && reads < 1000000) {
    // The codes SL0001 to SL0099 match, so more than 99 results would mean that goods appear twice
    // during a rebuild.
    EXPECT_LE(store.Search("SL00").size(), 99u);
    (void)store.FindGoods("SL0002");
    (void)store.QuoteLabels();
    (void)store.TrendInfo();
    store.UpdateSubscription();
    ++reads;
  }
  quotes.join();
  // Repeated set-ups must replace the goods, so the count stays at 404.
  EXPECT_EQ(store.GoodsCount(), 404u);
}

}  // namespace
