// The issue-market answers of the trade link into the store, the pages and
// the chart.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FakeLinkPort.h"
#include "FakeSlChart.h"
#include "FakeSlPages.h"
#include "MemoryProfile.h"
#include "RequiredFields.h"
#include "TradeFrame.h"
#include "qx_tradeserver_out_struct_sl.pb.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/SlDataStore.h"

namespace {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

// Sends hand-built trade frames through CSlDataStore::OnTradeMessage and checks three outputs: the
// requests recorded by the fake port, the calls recorded by the fake pages and the records the
// store now holds. Answer and AnswerRaw build the frame, and the tests then read port, pages,
// chart and store. The chart is not registered by the fixture; a test calls SetChart itself when
// it needs the list view, because several answers behave differently without one. The pages' call
// log grows until Clear, so tests empty it before the step they measure.
class SlDispatcherTest : public ::testing::Test {
 protected:
  // The link object is owned by comm through the unique_ptr; port stays as a plain pointer for
  // reading what was sent and is valid as long as comm lives. The member order matters: session
  // and port are initialised before comm uses them, and pages has its object before the body
  // passes it on.
  SlDispatcherTest() : port(new FakeLinkPort), comm(&session, std::unique_ptr<CLinkPort>(port)) {
    store.m_pComm = &comm;
    store.SetPages(pages);
  }
  void Answer(int32_t id, google::protobuf::Message* msg = nullptr) {
    if (msg != nullptr) FillRequired(*msg);
    const auto frame = BuildTradeFrame(id, 7, msg);
    store.OnTradeMessage(frame.data(), frame.size());
  }
  // Delivers a body that need not be a valid message. The frame is built empty and the bytes are
  // appended, so its length must be rewritten or it would still describe an empty body.
  void AnswerRaw(int32_t id, const std::string& body) {
    auto frame = BuildTradeFrame(id, 7, nullptr);
    frame.insert(frame.end(), body.begin(), body.end());
    const uint32_t length = static_cast<uint32_t>(frame.size() - 5);
    // The length is little-endian in the first four bytes and leaves out those four and the type
    // byte, hence size minus 5. A two-byte body raises it by 2.
    for (int i = 0; i < 4; ++i) frame[i] = static_cast<uint8_t>(length >> (8 * i));
    store.OnTradeMessage(frame.data(), frame.size());
  }
  std::vector<int32_t> TradeIds() { return port->TradeIds(); }

  // Builds the result shared by the order answers. A zero order or trade number leaves that list
  // empty, while the fund and one AG holding are present in each result. The raw price 10050 with
  // two decimals is read back as 100.5.
  static proto::SLOutNewOrderRes OrderResult(int64_t order, int64_t trade) {
    proto::SLOutNewOrderRes res;
    res.mutable_outuserfund()->set_ibalance(1234567);
    if (order != 0) res.add_sloutorders()->set_iordersn(order);
    if (trade != 0) {
      auto* t = res.add_slouttraders();
      t->set_itradesn(trade);
      t->set_imindecimal(2);
      t->set_itradeprice(10050);
    }
    auto* hold = res.add_sloutholddetails();
    hold->set_szgoodscode("AG");
    hold->set_dballowsellamount(12);
    return res;
  }

  CDataProcess session;
  FakeLinkPort* port;
  CClientComm comm;
  CSlDataStore store;
  std::shared_ptr<FakeSlPages> pages = std::make_shared<FakeSlPages>();
  std::shared_ptr<FakeSlChart> chart = std::make_shared<FakeSlChart>();
};

TEST_F(SlDispatcherTest, TradeModeStartAsksForTheMarketAndGroupsBringTheGoods) {
  // The exact id lists pin the order of the requests: five go out at the start, and the 200020
  // answer appends three more to the same recorded list.
  store.InitMarket();
  EXPECT_EQ(TradeIds(), (std::vector<int32_t>{200070, 200019, 200021, 200046, 200061}));
  Answer(200020);
  EXPECT_EQ(TradeIds(), (std::vector<int32_t>{200070, 200019, 200021, 200046, 200061, 200017, 200031, 200023}));
}

TEST_F(SlDispatcherTest, GoodsListFillsTheStoreThenAsksForTheListAndRefreshesThePages) {
  proto::OutGetLTGoodsRes res;
  for (const char* code : {"AG", "CU"}) {
    auto* g = res.add_outslgoods();
    g->set_ssgoodscode(code);
    g->set_cissuestatus('5');
  }
  // Before the chart is registered: the goods only.
  Answer(200018, &res);
  EXPECT_EQ(store.GoodsCount(), 2u);
  EXPECT_TRUE(port->Sent(E_LinkId_Quote).empty());
  EXPECT_TRUE(pages->Calls().empty());

  // The same answer is sent again, now with a chart, so the differences that follow come from the
  // chart alone.
  store.SetChart(chart);
  Answer(200018, &res);
  ASSERT_EQ(port->Sent(E_LinkId_Quote).size(), 1u);
  // Byte 4 is the packet type, straight after the four length bytes.
  EXPECT_EQ(port->Sent(E_LinkId_Quote)[0][4], 'i');
  EXPECT_TRUE(store.m_bQuotePending);
  // Then the account pages re-query, in their order, with the plan,
  // delivery, fund and notice queries between them.
  EXPECT_EQ(pages->Calls(), (std::vector<std::string>{"query CJyNode7", "query CJyNode8", "query CJyNode9",
                                                      "query CTgNode3", "load pre-orders"}));
  // The port's list is cumulative, so these four ids also show that the first answer, without a
  // chart, sent no trade request.
  EXPECT_EQ(TradeIds(), (std::vector<int32_t>{200001, 200083, 200044, 200063}));
}

TEST_F(SlDispatcherTest, OrderOutcomesShowTheirNoteByTheSwitches) {
  // Each row gives the answer id, both switches, the numbers in the answer and the exact page
  // calls. EntrustResTip decides the note for 200036 and 200048, EntrustCancleBeforTip the one for
  // 200043. A switched-off note leaves the fund update in place, and for 200036 the removal of the
  // sent pre-order too.
  const struct {
    int32_t id;
    int resTip, cancelTip;
    int64_t order, trade;
    std::vector<std::string> calls;
  } cases[] = {
      {200036, 1, 1, 31, 0, {"remove sent pre-order", "note 委托下单成功,委托单号:31", "fund"}},
      {200036, 0, 1, 31, 0, {"remove sent pre-order", "fund"}},
      {200043, 1, 1, 32, 0, {"note 撤销委托单成功,委托单号:32", "fund"}},
      {200043, 1, 0, 32, 0, {"fund"}},
      {200048, 1, 0, 33, 901, {"note 你有委托单成交,成交单号:901", "fund"}},
      {200048, 1, 1, 33, 0, {"note 你有委托单成交,成交单号:0", "fund"}},
      {200048, 0, 1, 33, 902, {"fund"}},
  };
  for (const auto& c : cases) {
    pages->Clear();
    store.EntrustResTip = c.resTip;
    store.EntrustCancleBeforTip = c.cancelTip;
    auto res = OrderResult(c.order, c.trade);
    Answer(c.id, &res);
    EXPECT_EQ(pages->Calls(), c.calls) << c.id << " " << c.resTip << c.cancelTip;
  }
  // The raw balance 1234567 is in hundredths.
  EXPECT_DOUBLE_EQ(pages->fund.iBalance, 12345.67);
  // Seven answers name just the orders 31, 32 and 33, so a repeated number must update its record
  // instead of adding one. Trades are 901 and 902, as an answer with trade number 0 carries no
  // trade record.
  EXPECT_EQ(store.Orders().size(), 3u);
  ASSERT_EQ(store.Trades().size(), 2u);
  EXPECT_DOUBLE_EQ(store.Trades()[0].iTradePrice, 100.5);
  EXPECT_EQ(store.HoldDetails().size(), 1u);
  // The lists reach the pages once, on the next refresh; positions need the
  // chart, whose quote list prices them.
  store.SetChart(chart);
  pages->Clear();
  // The first call delivers the changed lists and clears their marks; the second must add nothing
  // to the log.
  store.RefreshDirtyLists();
  store.RefreshDirtyLists();
  EXPECT_EQ(pages->Calls(), (std::vector<std::string>{"orders 3", "trades 2", "holds 1", "fund"}));
}

TEST_F(SlDispatcherTest, QueryAnswersReplaceTheirListsEvenWhenTheyDoNotParse) {
  auto res = OrderResult(41, 0);
  Answer(200036, &res);
  // Both bytes announce a continuation that does not follow, so the body cannot be parsed. The
  // list is emptied all the same, and order 41 from the previous answer disappears.
  AnswerRaw(200050, "\xff\xff");
  EXPECT_TRUE(store.Orders().empty());
  pages->Clear();
  store.RefreshDirtyLists();
  EXPECT_EQ(pages->Calls().at(0), "orders 0");

  // Orders not yet or partly filled are also on the cancel page.
  proto::SLOutGetUserOrderRes orders;
  // The status character also serves as the order number, which keeps the three orders distinct.
  // '1' and '2' count as cancellable, '7' does not.
  for (char status : {'1', '2', '7'}) {
    auto* o = orders.add_sloutorders();
    o->set_iordersn(status);
    o->set_iorderstatus(status);
  }
  Answer(500012, &orders);
  EXPECT_EQ(store.Orders().size(), 3u);
  pages->Clear();
  store.RefreshDirtyLists();
  EXPECT_EQ(pages->Calls(), (std::vector<std::string>{"orders 3 cancellable 2"}));
  pages->Clear();
  // This answer has no body; its id alone empties the orders and shows the box.
  Answer(200069);
  EXPECT_TRUE(store.Orders().empty());
  EXPECT_EQ(pages->Calls(), (std::vector<std::string>{"box 撤销全部委托单成功."}));
}

TEST_F(SlDispatcherTest, LabelsBecomeTabsAfterTheWatchListAndFundsFillTheStatusLine) {
  auto profile = std::make_shared<MemoryProfile>();
  // The trailing comma is part of the stored form and must not produce an empty code when read.
  profile->values[{"System", "CustomGoods"}] = "AG,CU,";
  store.m_pConfig = std::make_shared<CClientConfig>(profile);
  store.SetChart(chart);
  proto::SLOutQuoteLabelRes labels;
  for (int i = 0; i < 2; ++i) {
    auto* l = labels.add_outquotelabel();
    l->set_ilabelid(i);
    l->set_ishoworder(0);  // equal orders keep both labels
  }
  Answer(200071, &labels);
  const auto all = store.QuoteLabels();
  // Two labels from the server plus the watch list, which is placed first. Server ids are raised
  // by 100, so label 0 becomes tab 100.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].ssLabelName, "自选商品");
  EXPECT_EQ(all[0].goods, (std::set<std::string>{"AG", "CU"}));
  EXPECT_EQ(chart->tabs.size(), 3u);
  EXPECT_EQ(chart->tabs.at(100).iWidth, 100);

  // The watch list is written back whether or not it held the code.
  store.SetCustomGoods("ZN", 1);
  store.SetCustomGoods("AG", 0);
  store.SetCustomGoods("XX", 0);
  EXPECT_EQ((profile->values[{"System", "CustomGoods"}]), "CU,ZN,");
  EXPECT_EQ(chart->rowState.at("XX"), 0);
  EXPECT_EQ(chart->rowState.at("ZN"), 1);
  // Label 1 is the watch list here: its rows, numbered from 1, are CU and ZN.
  store.ShowQuoteLabel(1);
  EXPECT_EQ(chart->rowStates, (std::map<int, std::string>{{1, "CU"}, {2, "ZN"}}));

  proto::SLOutGetUserFundRes fund;
  // Raw amounts are hundredths: 5.00, 2.50 and 1.00. The last text checked, 6.00, is the balance
  // plus the trade freeze; the 2.50 is not part of it.
  fund.mutable_outuserfund()->set_ibalance(500);
  fund.mutable_outuserfund()->set_ifreeze(250);
  fund.mutable_outuserfund()->set_itradefreeze(100);
  Answer(200045, &fund);
  EXPECT_DOUBLE_EQ(store.Fund().iBalance, 5.0);
  EXPECT_DOUBLE_EQ(pages->fund.iFreeze, 2.5);
  EXPECT_EQ(pages->texts.at("SLFund_txt8"), "5.00");
  EXPECT_EQ(pages->texts.at("SLFund_txt10"), "0");
  EXPECT_EQ(pages->texts.at("SLFund_txt12"), "6.00");
}

TEST_F(SlDispatcherTest, PositionsAreValuedAtTheListPriceOrTheIssuePrice) {
  store.SetChart(chart);
  proto::OutGetLTGoodsRes goods;
  for (const char* code : {"AG", "CU"}) {
    auto* g = goods.add_outslgoods();
    g->set_ssgoodscode(code);
    g->set_cissuestatus('5');
    g->set_imindecimal(2);
    // The goods answer comes before the holdings because valuing a position needs the decimals,
    // the issue price and the agreed unit from it.
    g->set_iissueprice(500);  // 5.00
    g->set_dbagreeunit(10);
  }
  Answer(200018, &goods);
  stuSlQuoteRow row;
  row.strCode = "AG";
  row.quote.uiLast = 1250;  // 12.50
  chart->UpdateQuoteRow(row);
  proto::SLOutGetUserHoldDetailRes holds;
  for (const char* code : {"AG", "CU"}) {
    auto* h = holds.add_sloutholddetails();
    h->set_szgoodscode(code);
    // Held and frozen amounts are added for the value, so 2 and 1 count as 3.
    h->set_dbholdamount(2);
    h->set_dbfreezeamount(1);
  }
  Answer(200054, &holds);
  pages->Clear();
  store.RefreshDirtyLists();
  // AG: 3 x 12.50 x 10; CU, without a list row: 3 x 5.00 x 10.
  EXPECT_DOUBLE_EQ(store.Fund().dbHoldValue, 375 + 150);
  EXPECT_EQ(pages->texts.at("SLFund_txt10"), "525.00");
  EXPECT_EQ(pages->Calls(), (std::vector<std::string>{"holds 2", "fund"}));
  // The forced step revalues without a change.
  pages->Clear();
  store.RefreshDirtyLists(1);
  EXPECT_EQ(pages->Calls(), (std::vector<std::string>{"holds 2", "fund"}));
  pages->Clear();
  // With 0 and no change since the last refresh, no page is called, which shows the forced step
  // left no mark behind.
  store.RefreshDirtyLists(0);
  EXPECT_TRUE(pages->Calls().empty());
}

// One thread feeds answers while the main thread acts as timer and page reader. The messages are
// touched by the answering thread alone once it runs, since Answer fills in their required fields
// and so changes them.
TEST_F(SlDispatcherTest, ConcurrentAnswersTheTimerAndPageReadsStayConsistent) {
  store.SetChart(chart);
  proto::OutGetLTGoodsRes goods;
  for (const char* code : {"AG", "CU", "ZN"}) {
    auto* g = goods.add_outslgoods();
    g->set_ssgoodscode(code);
    g->set_cissuestatus('5');
  }
  proto::SLOutGetUserOrderRes orders;
  for (int64_t sn : {1, 2, 3}) orders.add_sloutorders()->set_iordersn(sn);
  proto::SLOutGetUserFundFlowRes flows;
  flows.add_outuserfundflows()->set_iid(1);
  proto::SLOutQuoteLabelRes labels;
  labels.add_outquotelabel()->set_ilabelid(7);
  std::atomic<bool> done{false};
  std::thread answers([&] {
    for (int i = 0; i < 300; ++i) {
      // Orders 100 to 399 and trades 1000 to 1299 are each used once, so no trade is merged and
      // 300 must remain at the end.
      auto fill = OrderResult(100 + i, 1000 + i);
      Answer(200048, &fill);
      if (i % 10 == 0) Answer(200050, &orders);
      if (i % 7 == 0) Answer(200018, &goods);
      if (i % 5 == 0) Answer(200047, &flows);
      if (i % 11 == 0) Answer(200071, &labels);
    }
    done = true;
  });
  int reads = 0;
  // The cap ends the loop even if the flag is never seen; the join below still waits for the
  // answers.
  while (!done && reads < 1000000) {
    // Alternates the plain and the forced refresh, so both run against incoming answers.
    store.RefreshDirtyLists(reads % 2);
    // A generous bound that holds at any interleaving: 300 pushed orders plus the three of the
    // query answer.
    EXPECT_LE(store.Orders().size(), 303u);
    (void)store.Trades();
    (void)store.Fund();
    (void)store.FundFlows();
    (void)store.FindGoods("CU");
    (void)store.Search("A");
    (void)store.GetHoldAmount("AG");
    ++reads;
  }
  answers.join();
  store.RefreshDirtyLists(1);
  EXPECT_EQ(store.Trades().size(), 300u);
  EXPECT_EQ(store.GoodsCount(), 3u);
  // The sellable amount is 12 in each result, so 300 answers must replace the AG holding and not
  // add it up.
  EXPECT_EQ(store.GetHoldAmount("AG"), 12);
}

}  // namespace
