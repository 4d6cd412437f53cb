// The issue-market store behind the quote reader, over the real link: the
// quote-only start in compressed mode asks for the market set-up, which
// asks for the list, which fills the chart.
#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "FakeSlChart.h"
#include "FakeSlPages.h"
#include "SessionE2e.h"
#include "SlStores.h"
#include "exchange_sim/SlQuoteEngine.h"
#include "exchange_sim/SlTradeAnswers.h"
#include "session/SlDataStore.h"

namespace {

class StoreSink : public E2eSink {
 public:
  StoreSink(CDataProcess& session, CSlDataStore& store) : E2eSink(session), m_store(store) {}
  int PreQuoteEvent(const stuLinkEvent& ev) override {
    if (ev.kind == EReadMessage && !ev.packet.empty())
      m_store.OnQuotePacket({ev.packet.data(), ev.packet.size()});
    return 0;
  }

 private:
  CSlDataStore& m_store;
};

const char* const kMarket =
    "[issue]\n"
    "day = 1700000000\n"
    "generate = 400 SL\n"
    "goods.EQ1 = 2 5 5 1 2000 等序甲\n"
    "goods.OFF = 2 7 3 1 1000 停牌\n";

// The ids of the set among those sent from position `from` on, in sending order.
std::vector<int32_t> Among(const std::vector<int32_t>& ids, size_t from, const std::set<int32_t>& set) {
  std::vector<int32_t> out;
  for (size_t i = from; i < ids.size(); ++i)
    if (set.count(ids[i])) out.push_back(ids[i]);
  return out;
}

class SlStoreE2e : public SessionE2e {
 protected:
  // The link stops before the store and the sink it delivers to go away.
  void TearDown() override { comm.reset(); }

  // The simulated exchange with the issue market of kMarket and `extra`, its
  // quotes and trade answers; the client logged in to it as the trader "sl".
  void LogInToIssueMarket(const std::string& extra) {
    const std::string market =
        std::string(kE2eMarket) + "user.sl = slpw 1003 3\n" + kMarket + extra;
    StartExchange("", market);
    std::string error;
    auto issue = exsim::ParseSlQuoteMarket(market, &error);
    ASSERT_TRUE(issue) << error;
    engine = std::make_unique<exsim::SlQuoteEngine>(*sim, *issue);
    answers = std::make_unique<exsim::SlTradeAnswers>(*sim, *issue, 5000000);
    StartClient();
    store.SetChart(chart);
    store.SetPages(pages);
    store.m_pComm = comm.get();
    session.m_eventHandler.Set(&sink);
    session.m_pStores = &slStores;
    LogIn("sl", "slpw");
    ASSERT_EQ(WaitForLogin().iAction, LOGIN_ACTION_SUCCESS);
  }

  CSlDataStore store;
  std::shared_ptr<FakeSlChart> chart = std::make_shared<FakeSlChart>();
  StoreSink sink{session, store};
  std::shared_ptr<FakeSlPages> pages = std::make_shared<FakeSlPages>();
  SlStores slStores{store};
  std::unique_ptr<exsim::SlQuoteEngine> engine;
  std::unique_ptr<exsim::SlTradeAnswers> answers;
};

TEST_F(SlStoreE2e, QuoteOnlyStartFillsTheChartThroughTheLink) {
  StartExchange("", std::string(kE2eMarket) + kMarket);
  std::string error;
  exsim::SlQuoteEngine engine(*sim, *exsim::ParseSlQuoteMarket(kMarket, &error));
  StartClient();
  store.SetChart(chart);
  store.m_pComm = comm.get();
  store.m_bCompressed = true;
  store.m_bQuoteMode = true;
  session.m_eventHandler.Set(&sink);
  stores.quoteMode = true;
  session.SetLoginCredentials("", "", "", "");
  comm->ConnectServer("模拟交易所");
  ASSERT_EQ(WaitForLogin().iAction, LOGIN_ACTION_SUCCESS);

  store.InitMarket();
  ASSERT_TRUE(WaitForSession([&] {
    std::lock_guard<std::mutex> lock(chart->mutex);
    return chart->type == 4;
  }));
  EXPECT_EQ(QuoteTypes(), "7zI");
  {
    std::lock_guard<std::mutex> lock(chart->mutex);
    EXPECT_EQ(chart->rows.size(), 401u);  // every goods but the one not listed
    EXPECT_EQ(chart->rows.count("OFF"), 0u);
    EXPECT_EQ(chart->rows.at("EQ1").quote.uiLast, 2000u);
    EXPECT_EQ(chart->rows.at("SL0005").quote.uiLast, 1005u);
  }
  EXPECT_FALSE(store.m_bQuotePending);
}

TEST_F(SlStoreE2e, TradeLoginStartsTheMarketAndAFillPushIsNotedByTheSwitch) {
  ASSERT_NO_FATAL_FAILURE(LogInToIssueMarket("label.7 = 0 热门 SL0001\n"));
  ASSERT_TRUE(WaitForSim([&] { return QuoteTypes() == "7"; }));

  const size_t before = TradeIds().size();
  store.InitMarket();
  ASSERT_TRUE(WaitForSession([&] {
    std::lock_guard<std::mutex> lock(chart->mutex);
    return chart->type == 4;
  }));
  // The start's five requests in order; the groups' answer brings its three
  // follow-ups, in order, which may overtake the last of the five.
  const auto ids = TradeIds();
  EXPECT_EQ(Among(ids, before, {200070, 200019, 200021, 200046, 200061}),
            (std::vector<int32_t>{200070, 200019, 200021, 200046, 200061}));
  EXPECT_EQ(Among(ids, before, {200017, 200031, 200023}), (std::vector<int32_t>{200017, 200031, 200023}));
  EXPECT_EQ(QuoteTypes(), "7i");
  {
    std::lock_guard<std::mutex> lock(chart->mutex);
    EXPECT_EQ(chart->rows.size(), 401u);
  }
  // The goods bring the account re-query in its order; the answers to the
  // start's fund-flow and transfer queries come in between or before.
  // The notice titles are the last answer the start brings.
  ASSERT_TRUE(WaitForSession([&] {
    const auto calls = pages->Calls();
    return std::find(calls.begin(), calls.end(), "notices 0") != calls.end();
  }));
  auto calls = pages->Calls();
  std::vector<std::string> queries;
  for (const std::string& c : calls)
    if (c.rfind("query", 0) == 0 || c == "load pre-orders" || c == "fund" || c == "notices 0") queries.push_back(c);
  EXPECT_EQ(queries, (std::vector<std::string>{"query CJyNode7", "query CJyNode8", "query CJyNode9", "query CTgNode3",
                                               "load pre-orders", "fund", "notices 0"}));
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "flows 1"), 1);  // the opening deposit
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "transfers 0"), 1);
  EXPECT_EQ(store.QuoteLabels().size(), 1u);
  EXPECT_EQ(store.Fund().iBalance, 50000);

  pages->Clear();
  EXPECT_EQ(answers->PushFill("SL0001", 3), 1);
  ASSERT_TRUE(WaitForSession([&] { return pages->Calls().size() >= 2; }));
  EXPECT_EQ(pages->Calls(), (std::vector<std::string>{"note 你有委托单成交,成交单号:9001", "fund"}));
  store.EntrustResTip = 0;
  pages->Clear();
  EXPECT_EQ(answers->PushFill("SL0002", 1), 1);
  ASSERT_TRUE(WaitForSession([&] { return !pages->Calls().empty(); }));
  EXPECT_EQ(pages->Calls(), (std::vector<std::string>{"fund"}));
  EXPECT_EQ(store.Trades().size(), 2u);

  // A transfer push is told in a box; a notice opens its page.
  shell.strings["MONEYIN"] = "入金";
  pages->Clear();
  EXPECT_EQ(answers->PushTransfer('3', '2', 8000000000123LL, 10000), 1);
  EXPECT_EQ(answers->PushNotice(5, "系统公告", "<p>公告</p>"), 1);
  ASSERT_TRUE(WaitForSession([&] { return pages->Calls().size() >= 5; }));
  EXPECT_EQ(pages->Calls(), (std::vector<std::string>{"fund", "transfers 1", "flows 1",
                                                      "plain 提示信息！\n你的入金业务支付完成!\n流水号：8000000000123\n",
                                                      "notices 1"}));
  ASSERT_TRUE(WaitForSession([&] {
    std::lock_guard<std::mutex> lock(shell.mutex);
    return !shell.webPages.empty();
  }));
  {
    std::lock_guard<std::mutex> lock(shell.mutex);
    EXPECT_EQ(shell.webPages[0].second, "系统公告");
    EXPECT_EQ(shell.webContents[0], "<p>公告</p>");
  }

  // Custody applications pushed by the exchange refill their page.
  pages->Clear();
  EXPECT_EQ(answers->PushCustodyApplications("SL0001", {31, 32}), 1);
  ASSERT_TRUE(WaitForSession([&] { return !pages->Calls().empty(); }));
  EXPECT_EQ(pages->Calls(), (std::vector<std::string>{"list 1 2"}));
}

TEST_F(SlStoreE2e, AccountListsOfTheStartFollowTheSimulatedMarket) {
  ASSERT_NO_FATAL_FAILURE(LogInToIssueMarket("goods.NEW = 2 50 2 1 800 新品\n"));
  store.InitMarket();
  // The goods open for subscription come last of the groups' three follow-ups.
  ASSERT_TRUE(WaitForSession([&] {
    auto goods = store.FindGoods("NEW", 1);
    return goods && goods->dbCanPurchaseAmount == 1000;
  }));

  auto house = store.FindWareHouse("天津港库", 1);
  ASSERT_TRUE(house);
  EXPECT_EQ(house->iWareHouseId, 2);
  EXPECT_EQ(store.GetGoodsName("SL0001"), "商品1");
  EXPECT_EQ(store.GetGoodsName("NEW"), "");  // open for subscription, not listed
  ASSERT_TRUE(WaitForSession([&] { return store.FundFlows().size() == 1; }));
  EXPECT_EQ(store.FundFlows()[0].iBalance, 50000);

  // Fills add up to the trades and the position the queries list.
  EXPECT_EQ(answers->PushFill("SL0001", 3), 1);
  EXPECT_EQ(answers->PushFill("SL0001", 2), 1);
  ASSERT_TRUE(WaitForSession([&] { return store.Trades().size() == 2; }));
  store.SendTradeRequest(200053, nullptr);
  ASSERT_TRUE(WaitForSession([&] { return store.GetHoldAmount("SL0001") == 5; }));
  store.SendTradeRequest(200051, nullptr);
  ASSERT_TRUE(WaitForSession([&] {
    const auto trades = store.Trades();
    return trades.size() == 2 && trades[0].szGoodsName == "商品1" && trades[1].eDirection == 'b';
  }));

  // A notice pushed is among the titles asked for later.
  EXPECT_EQ(answers->PushNotice(5, "系统公告", "<p>公告</p>"), 1);
  store.SendTradeRequest(200063, nullptr);
  ASSERT_TRUE(WaitForSession([&] {
    const auto notices = store.Notices();
    return notices.size() == 1 && notices[0].ssTitle == "系统公告";
  }));
}

}  // namespace
