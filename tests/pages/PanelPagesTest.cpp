// The trading panel's buy, sell and cancel pages, bound into a host window of
// the test's own and driven headless against the issue-market store, whose
// trade frames a fake link records.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PanelPagesFixture.h"
#include "FakeLinkPort.h"
#include "FakeSlChart.h"
#include "RequiredFields.h"
#include "TradeFrame.h"
#include "base/Gbk.h"
#include "base/Trace.h"
#include "dui/DlgBase.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiDriver.h"
#include "dui/DuiHandler.h"
#include "dui/DuiKeys.h"
#include "dui/DuiPanel.h"
#include "dui/DuiTreeCtrl.h"
#include "dui/DuiSystem.h"
#include "pages/JyNode3.h"
#include "pages/JyNode4.h"
#include "pages/JyOrderNode.h"
#include "pages/PanelPages.h"
#include "qx_tradeserver_out_struct_sl.pb.h"
#include "session/ClientComm.h"
#include "session/DataProcess.h"
#include "session/SlDataStore.h"
#include "skin/EmbeddedSkin.h"

namespace {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;
using pagestest::PanelPagesTest;

// Works the bound panel the way a user does and checks two ends of it: the titles and grids it
// shows, and the trade frames the fake link recorded. The fixture has put three goods and 10000
// yuan into the store and opened the panel before a test body starts. A typed code takes effect on
// the next OnPageTimer call, which is why the tests tick by hand after typing. Recorded frames
// pile up within a test, so later checks count on from the earlier ones. Where a click leads to a
// box, the test must answer it before the order can go out.
TEST_F(PanelPagesTest, BindingShowsTheDefaultPageAndAsksForPositions) {
  EXPECT_EQ(pages->GetPageCode(), 1);
  for (const auto& [item, visible] : {std::pair{"买入", true}, {"卖出", false}, {"撤单", false}}) {
    CControlBase* panel = dlg->GetControl(item);
    ASSERT_NE(panel, nullptr) << item;
    EXPECT_EQ(panel->GetVisible() != 0, visible) << item;
  }
  EXPECT_EQ(Sent(200053).size(), 1u);
  // An unknown page name or host is refused by the return value; the next call shows that the
  // panel still changes pages afterwards.
  EXPECT_FALSE(pages->ShowPage("不存在的页"));
  EXPECT_EQ(CSlPanelPages::BindPanelPages(handler, dlg, &store, "NoSuchHost"), nullptr);
  ASSERT_TRUE(pages->ShowPage("撤单"));
  EXPECT_EQ(pages->GetPageCode(), 4);
  // Showing the cancel page asks for the orders exactly once.
  EXPECT_EQ(Sent(200049).size(), 1u);
  EXPECT_TRUE(dlg->GetControl("撤单")->GetVisible());
  EXPECT_FALSE(dlg->GetControl("买入")->GetVisible());
}

TEST_F(PanelPagesTest, EveryTreeLayoutHoldsItsTreeWithItsDefaultItemFirst) {
  const struct { const char* layout; const char* tree; const char* first; const char* title; } trees[] = {
      {"divJyTree", "Jy_Tree", "jy.1", "买入"}, {"divFxTree", "Fx_Tree", "fx.1", "申购"},
      {"divJsTree", "Js_Tree", "js.1", "提货申请"}, {"divTgTree", "Tg_Tree", "tg.1", "托管申请"}};
  for (const auto& t : trees) {
    // Each layout gets a panel of its own, made under the dialog's root. The cast gives null if
    // the factory made some other control, so it is checked before use.
    auto* panel = dynamic_cast<CDuiPanel*>(DuiSystem::CreateControlByName("div", dlg, dlg->GetRoot()));
    ASSERT_NE(panel, nullptr);
    // The test owns the panel, which is destroyed at the end of each round, before the next layout
    // is loaded.
    std::unique_ptr<CControlBase> owned(panel);
    ASSERT_TRUE(panel->LoadXmlFile(t.layout)) << t.layout;
    auto* tree = dynamic_cast<CDuiTreeCtrl*>(panel->GetControl(t.tree));
    ASSERT_NE(tree, nullptr) << t.layout;
    DuiTreeNode node;
    ASSERT_TRUE(tree->GetNode(t.first, node)) << t.layout;
    EXPECT_EQ(node.title, t.title);
  }
}

// The two halves differ in what is typed: the prefix \"sl\" only fills the drop-down list, while
// the complete code \"sl001\" picks a goods and fills name, quote box and price. Both are typed in
// lower case, so matching must ignore case.
TEST_F(PanelPagesTest, TypeAheadListsMatchesAndAFullCodeFillsTheForm) {
  Type("Jy_n1_d1_edt1", "sl");
  pages->OnPageTimer(true);
  auto* box = dynamic_cast<CDuiComboBox*>(dlg->GetControl("Jy_n1_d1_edt1"));
  ASSERT_NE(box, nullptr);
  std::vector<std::string> listed;
  for (int i = 0; i < box->GetItemCount(); ++i) {
    DuiComboItem item;
    box->GetItem(i, item);
    listed.push_back(item.name);
  }
  EXPECT_EQ(listed, (std::vector<std::string>{"SL001", "SL002"}));  // kind '2' left out

  // The quote is put in before the code is typed, so the tick that resolves the code already finds
  // prices to show.
  QuoteSl001();
  Type("Jy_n1_d1_edt1", "sl001");
  pages->OnPageTimer(true);
  EXPECT_EQ(Title("Jy_n1_d1_edt2"), "白银一号");
  // The current code is spelled as in the goods record, not as it was typed.
  EXPECT_EQ(pages->GetCurCode(), "SL001");
  // The quote box: levels, last, change, rate and both limits of close 10.00.
  const std::pair<const char*, const char*> cells[] = {
      {"Jy_n1_d2_t31", "10.51"}, {"Jy_n1_d2_t11", "10.53"}, {"Jy_n1_d2_t51", "10.49"}, {"Jy_n1_d2_t52", "10"},
      {"Jy_n1_d2_t41", "10.50"}, {"Jy_n1_d2_t43", "12"},    {"Jy_n1_d2_t81", "0.50"},  {"Jy_n1_d2_t83", "5.00"},
      {"Jy_n1_d2_t91", "11.00"}, {"Jy_n1_d2_t93", "9.50"},
  };
  // The third ask is 1051 + 2 = 10.53 and the best bid 10.49 with volume 10. Last 10.50 less close
  // 10.00 gives a change of 0.50, or 5.00 percent. The goods record allows 10 percent up and 5
  // percent down, hence 11.00 and 9.50.
  for (const auto& [cell, text] : cells) EXPECT_EQ(Title(cell), text) << cell;
  // The empty price edit took the last price; from the next tick on the maximum is what the funds buy
  // with charges: floor(10000 / (10.50 * 1.005)) = 947.
  EXPECT_EQ(Title("Jy_n1_d1_edt3"), "10.50");
  pages->OnPageTimer(true);
  // A piece costs 10.5525 with the 0.5 percent charge: 947 pieces need 9993.22 yuan, 948 would
  // need 10003.77 and exceed the funds.
  EXPECT_EQ(Title("Jy_n1_d1_edt4"), "947");
  SavePng("divJyNode1");
}

TEST_F(PanelPagesTest, UnknownCodeGreysTheQuoteBoxAndEmptiesTheForm) {
  QuoteSl001();
  Type("Jy_n1_d1_edt1", "SL001");
  pages->OnPageTimer(true);
  // Makes sure the box was filled first; otherwise the dashes below could be just its initial
  // state.
  ASSERT_EQ(Title("Jy_n1_d2_t41"), "10.50");
  // No goods code begins with 9, so the tick has to take back what SL001 had put into the form.
  Type("Jy_n1_d1_edt1", "9");
  pages->OnPageTimer(true);
  EXPECT_EQ(Title("Jy_n1_d2_t41"), "---");
  EXPECT_EQ(Title("Jy_n1_d1_edt2"), "");
  EXPECT_EQ(Title("Jy_n1_d1_edt4"), "");
}

// The button is clicked twice, with No and then with Yes as the answer. The single recorded frame
// at the end thus shows both that No sends nothing and that Yes sends one order.
TEST_F(PanelPagesTest, SubmitAsksThenSendsOneOrder) {
  QuoteSl001();
  Type("Jy_n1_d1_edt1", "SL001");
  pages->OnPageTimer(true);
  // Only the quantity is typed. The empty price edit was filled with the last price on the tick,
  // which is where the 1050 in the request comes from.
  Type("Jy_n1_d1_edt5", "30");
  ASSERT_TRUE(driver.Click(dlg, "Jy_n1_d1_btn1"));
  std::string question;
  ASSERT_TRUE(AnswerBox(IDNO, &question));
  EXPECT_NE(question.find("你确认提交买委托："), std::string::npos);
  EXPECT_NE(question.find("商品代码:SL001"), std::string::npos);
  EXPECT_NE(question.find("数量:30"), std::string::npos);
  ASSERT_TRUE(driver.Click(dlg, "Jy_n1_d1_btn1"));
  ASSERT_TRUE(AnswerBox(IDYES));
  ASSERT_TRUE(driver.WaitFor([&] { return Sent(200035).size() == 1; }));
  proto::SLOutNewOrderReq req;
  ASSERT_TRUE(Body(Sent(200035)[0], req));
  EXPECT_EQ(req.szgoodscode(), "SL001");
  EXPECT_EQ(req.edirection(), proto::E_Order_Buy);
  // Prices travel as whole ticks: 10.50 with the two decimals of the goods is 1050.
  EXPECT_EQ(req.iorderprice(), 1050);
  EXPECT_DOUBLE_EQ(req.dborderamount(), 30);
  EXPECT_EQ(req.iuid(), 8001);
  EXPECT_EQ(req.ioperatorid(), 8001);
  EXPECT_EQ(req.eoperatortype(), proto::E_OpType_Pc);
}

TEST_F(PanelPagesTest, SellSubmitWithoutQuestionClearsTheFormWhenAsked) {
  store.EntrustBeforTip = 0;
  store.EntrustAfterClear = 1;
  ASSERT_TRUE(pages->ShowPage("卖出"));
  // This quote belongs to SL001 while the order is for SL002, so the price has to be typed.
  QuoteSl001();
  Type("Jy_n2_d1_edt1", "SL002");
  pages->OnPageTimer(true);
  // With two decimals this is 1234.5 ticks, exactly between two whole ones, which puts the
  // rounding to the test.
  Type("Jy_n2_d1_edt3", "12.345");
  Type("Jy_n2_d1_edt5", "5");
  ASSERT_TRUE(driver.Click(dlg, "Jy_n2_d1_btn1"));
  ASSERT_TRUE(driver.WaitFor([&] { return Sent(200035).size() == 1; }));
  proto::SLOutNewOrderReq req;
  ASSERT_TRUE(Body(Sent(200035)[0], req));
  EXPECT_EQ(req.edirection(), proto::E_Order_Sell);
  EXPECT_EQ(req.iorderprice(), 1235);  // ticks, half away from zero
  // The form may be emptied only after the frame is out, so the check waits instead of reading at
  // once.
  ASSERT_TRUE(driver.WaitFor([&] { return Title("Jy_n2_d1_edt1").empty(); }));
  EXPECT_EQ(Title("Jy_n2_d1_edt5"), "");
}

TEST_F(PanelPagesTest, UnknownGoodsIsNotSent) {
  // With the question off, a missing frame cannot be put down to a box that nobody answered.
  store.EntrustBeforTip = 0;
  Type("Jy_n1_d1_edt1", "NOPE");
  // The submit is called directly to read its result: -1 when the code matches no goods.
  EXPECT_EQ(CJyNode1::GetInstance()->DoSubmit(), -1);
  EXPECT_TRUE(Sent(200035).empty());
}

TEST_F(PanelPagesTest, MarketModeTakesTheCounterPrice) {
  QuoteSl001();
  Type("Jy_n1_d1_edt1", "SL001");
  pages->OnPageTimer(true);
  // On the buy page the second radio button fills in the best ask, 10.51, the price at which a
  // buyer is served at once. The first one brings back the last price, and a click on a level of
  // the quote box copies that level, here the best bid 10.49.
  ASSERT_TRUE(driver.Click(dlg, "Jy_n1_d1_rbtn2"));
  ASSERT_TRUE(driver.WaitFor([&] { return Title("Jy_n1_d1_edt3") == "10.51"; }));
  ASSERT_TRUE(driver.Click(dlg, "Jy_n1_d1_rbtn1"));
  ASSERT_TRUE(driver.WaitFor([&] { return Title("Jy_n1_d1_edt3") == "10.50"; }));
  ASSERT_TRUE(driver.Click(dlg, "Jy_n1_d2_t51"));
  ASSERT_TRUE(driver.WaitFor([&] { return Title("Jy_n1_d1_edt3") == "10.49"; }));
}

TEST_F(PanelPagesTest, CancelPageListsOpenOrdersAndCancels) {
  ASSERT_TRUE(pages->ShowPage("撤单"));
  proto::SLOutGetUserOrderRes res;
  // Three orders with different remainders: 41 is untouched, 42 has 12 of 30 traded, and 43 is
  // traded in full and must not be listed. That leaves two rows, with 42 at index 1.
  const struct { int64_t sn; int status; double amount, traded; } orders[] = {
      {41, '1', 30, 0}, {42, '7', 30, 12}, {43, '2', 30, 30}};
  for (const auto& o : orders) {
    auto* order = res.add_sloutorders();
    order->set_iordersn(o.sn);
    order->set_szgoodscode("SL001");
    order->set_edirection(proto::E_Order_Buy);
    order->set_imindecimal(2);
    order->set_iorderprice(1050);
    order->set_dborderamount(o.amount);
    order->set_dbtradeamount(o.traded);
    order->set_iorderstatus(o.status);
  }
  Answer(200050, res);
  // The refresh follows the answer, since the grid is to be filled from the orders it brought.
  store.RefreshDirtyLists(1);
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(dlg, "Jy_n4_d1_lst") == 2; }));
  EXPECT_EQ(driver.GetCellText(dlg, "Jy_n4_d1_lst", 1, 0), "42");
  EXPECT_EQ(driver.GetCellText(dlg, "Jy_n4_d1_lst", 1, 2), "白银一号");  // from the goods record
  EXPECT_EQ(driver.GetCellText(dlg, "Jy_n4_d1_lst", 1, 4), "10.50");
  // The amount still open: 30 ordered less 12 traded.
  EXPECT_EQ(driver.GetCellText(dlg, "Jy_n4_d1_lst", 1, 6), "18");
  SavePng("divJyNode4");

  // The row menu: 撤单 asks, then sends that order's number.
  ASSERT_TRUE(driver.RightClick(dlg, "Jy_n4_d1_lst", 1));
  // The menu item cancels the selected order, so the selection must have reached the page before
  // the item is clicked.
  ASSERT_TRUE(driver.WaitFor([&] { return pages->SelectedOrder() == 42; }));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.ClickMenuItem("item_chd"); }));  // once the menu shows
  std::string question;
  ASSERT_TRUE(AnswerBox(IDYES, &question));
  EXPECT_EQ(question, "你确认撤销委托吗?\n\r单号：42");
  ASSERT_TRUE(driver.WaitFor([&] { return Sent(200042).size() == 1; }));
  proto::SLOutNewOrderReq req;
  ASSERT_TRUE(Body(Sent(200042)[0], req));
  EXPECT_EQ(req.iordersn(), 42);

  // Without the question switch 全部撤单 sends at once, with no order number.
  store.EntrustCancleBeforTip = 0;
  pages->CancelAllOrders();
  // Read without a wait: with the question off, the frame is recorded before CancelAllOrders
  // returns.
  ASSERT_EQ(Sent(200068).size(), 1u);
  ASSERT_TRUE(Body(Sent(200068)[0], req));
  EXPECT_FALSE(req.has_iordersn());
}

// The sign of the number decides what goes out: a positive one cancels that order, zero cancels
// all, and a negative one is ignored. CancelOrder itself asks no question, so each case can be
// checked right after the call.
TEST_F(PanelPagesTest, CancelNumbersBelowZeroSendNothing) {
  const struct { int64_t sn; int cancelOne, cancelAll; } cases[] = {{-1, 0, 0}, {0, 0, 1}, {5, 1, 0}};
  for (const auto& c : cases) {
    // The counts are taken anew for each case, because frames sent by earlier cases stay recorded.
    const size_t one = Sent(200042).size(), all = Sent(200068).size();
    CJyNode4::GetInstance()->CancelOrder(c.sn);
    EXPECT_EQ(Sent(200042).size() - one, static_cast<size_t>(c.cancelOne)) << c.sn;
    EXPECT_EQ(Sent(200068).size() - all, static_cast<size_t>(c.cancelAll)) << c.sn;
  }
}

// Three holdings take the three ways to a profit: the first is reckoned from its tranches, the
// second has none and uses the average price, and the third holds nothing and shows dashes. The
// last row of the grid is their total.
TEST_F(PanelPagesTest, PositionsPerTrancheWithTotalsSummedOnce) {
  stuSlHoldDetail a;
  a.szGoodsCode = "SL001";
  a.szGoodsName = "白银一号";
  a.iMinDecimal = 2;
  a.dbAgreeUnit = 1;
  a.dbHoldAmount = 1.6;
  a.iHoldPrice = 10;
  a.iTradeFunds = 16;
  a.iCurPrice = 1100;  // 11.00
  // The tranches add up to the holding, 1 + 0.6 = 1.6, but their prices do not average to exactly
  // the hold price of 10. The two ways of reckoning therefore give different profits and can be
  // told apart.
  a.prices = {{"SL001", 1, 9}, {"SL001", 0.6, 11.5}};
  stuSlHoldDetail b = a;
  b.szGoodsCode = "SL002";
  b.prices.clear();
  stuSlHoldDetail empty = a;
  empty.szGoodsCode = "SL003";
  empty.dbHoldAmount = 0;
  pages->FillHoldDetailList({a, b, empty});
  const std::string grid = "Jy_n1_d3_lst";
  // Three holdings, the empty one included, and the row of totals.
  ASSERT_EQ(driver.GetRowCount(dlg, grid), 4);
  // Tranches: (11 - 9) * 1 + (11 - 11.5) * 0.6 = 1.7; on the average: (11 - 10) * 1.6 = 1.6.
  EXPECT_EQ(driver.GetCellText(dlg, grid, 0, 7), "1.70");
  EXPECT_EQ(driver.GetCellText(dlg, grid, 1, 7), "1.60");
  EXPECT_EQ(driver.GetCellText(dlg, grid, 0, 8), "10.00");
  EXPECT_EQ(driver.GetCellText(dlg, grid, 2, 4), "0.00");
  EXPECT_EQ(driver.GetCellText(dlg, grid, 2, 7), "---");
  EXPECT_EQ(driver.GetCellText(dlg, grid, 3, 0), "合计:");
  EXPECT_EQ(driver.GetCellText(dlg, grid, 3, 4), "3");  // 1.6 + 1.6, not 1 + 1
  // 1.70 + 1.60; the row with dashes adds nothing.
  EXPECT_EQ(driver.GetCellText(dlg, grid, 3, 7), "3.30");
  // The value at the current price: 11.00 * 3.2.
  EXPECT_EQ(driver.GetCellText(dlg, grid, 3, 9), "35.20");
  // One call fills the grids of both the buy and the sell page.
  EXPECT_EQ(driver.GetRowCount(dlg, "Jy_n2_d3_lst"), 4);
  SavePng("divJyNode1-positions");
  ASSERT_TRUE(pages->ShowPage("卖出"));
  SavePng("divJyNode2");
}

TEST_F(PanelPagesTest, TwoWayPageSendsBothSidesOfOneGoods) {
  store.EntrustBeforTip = 0;
  ASSERT_TRUE(pages->ShowPage("双向委托"));
  QuoteSl001();
  // The two halves have separate code edits, and here both name SL001, once in lower case. A
  // single tick resolves them both.
  Type("Jy_n3_d1_edt1", "SL001");
  Type("Jy_n3_d3_edt6", "sl001");
  pages->OnPageTimer(true);
  EXPECT_EQ(Title("Jy_n3_d1_edt2"), "白银一号");
  EXPECT_EQ(Title("Jy_n3_d3_edt7"), "白银一号");
  EXPECT_EQ(Title("Jy_n3_d2_t51"), "10.51");  // 卖一
  EXPECT_EQ(Title("Jy_n3_d2_t71"), "10.49");  // 买一
  EXPECT_EQ(Title("Jy_n3_d2_t131"), "11.00");
  EXPECT_EQ(Title("Jy_n3_d3_edt9"), "0");  // no position to sell
  // One goods in both halves: a price cell fills both price edits.
  ASSERT_TRUE(driver.Click(dlg, "Jy_n3_d2_t71"));
  ASSERT_TRUE(driver.WaitFor([&] { return Title("Jy_n3_d1_edt3") == "10.49" && Title("Jy_n3_d3_edt8") == "10.49"; }));
  Type("Jy_n3_d1_edt5", "3");
  Type("Jy_n3_d3_edt10", "4");
  // Buy is clicked before sell, and the checks below rely on the frames being recorded in that
  // order.
  ASSERT_TRUE(driver.Click(dlg, "Jy_n3_d1_btn1"));
  ASSERT_TRUE(driver.Click(dlg, "Jy_n3_d3_btn2"));
  ASSERT_TRUE(driver.WaitFor([&] { return Sent(200035).size() == 2; }));
  proto::SLOutNewOrderReq buy, sell;
  ASSERT_TRUE(Body(Sent(200035)[0], buy));
  ASSERT_TRUE(Body(Sent(200035)[1], sell));
  EXPECT_EQ(buy.edirection(), proto::E_Order_Buy);
  EXPECT_DOUBLE_EQ(buy.dborderamount(), 3);
  EXPECT_EQ(sell.edirection(), proto::E_Order_Sell);
  EXPECT_DOUBLE_EQ(sell.dborderamount(), 4);
  // The price the click on the bid cell put into the sell half, 10.49, in ticks.
  EXPECT_EQ(sell.iorderprice(), 1049);
  EXPECT_EQ(Title("Jy_n3_d1_edt5"), "3");  // both halves stay filled
  // Enter clicks the button of the half that has the focus.
  Type("Jy_n3_d3_edt10", "6");
  // The focus has to be set first, as it alone tells Return which of the two buttons to press.
  ASSERT_TRUE(driver.Focus(dlg, "Jy_n3_d3_edt10"));
  ASSERT_TRUE(driver.PressKey(dlg, DuiKey::Return));
  // The third frame of this test; the two from the clicks are still counted.
  ASSERT_TRUE(driver.WaitFor([&] { return Sent(200035).size() == 3; }));
  ASSERT_TRUE(Body(Sent(200035)[2], sell));
  EXPECT_EQ(sell.edirection(), proto::E_Order_Sell);
  EXPECT_DOUBLE_EQ(sell.dborderamount(), 6);
  SavePng("divJyNode3");
}

// Quote pushes from the store's threads, the page timer and typing at once.
TEST_F(PanelPagesTest, ConcurrentQuotesTimerAndTyping) {
  QuoteSl001();
  std::atomic<bool> stop{false};
  // The last price runs from 10.00 to 10.49 and starts over, so the page keeps getting values that
  // differ from those it shows.
  std::thread quotes([&] {
    for (int i = 0; i < 300 && !stop; ++i) {
      QuoteSl001(1000 + i % 50);
      store.PushQuoteToOrderPage("SL001", 0);
    }
  });
  std::thread timer([&] {
    for (int i = 0; i < 300 && !stop; ++i) {
      // Each seventh call passes false, so both forms of the tick run against the quotes and the
      // typing.
      pages->OnPageTimer(i % 7 != 0);
      (void)pages->GetCurCode();
    }
  });
  // The last round has i = 19, which is odd, so the edit ends up with the full code SL001.
  for (int i = 0; i < 20; ++i) Type("Jy_n1_d1_edt1", i % 2 ? "SL001" : "SL00");
  quotes.join();
  timer.join();
  stop = true;
  // The timer thread may have finished before the last code was typed. A tick after both joins
  // makes the result certain.
  pages->OnPageTimer(true);
  EXPECT_EQ(pages->GetCurCode(), "SL001");
}

}  // namespace
