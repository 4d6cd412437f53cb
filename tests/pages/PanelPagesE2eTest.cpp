// The trading panel over the real link after an issue-market log-in: the
// order goes to the simulated exchange's book, the cancel page lists it and
// cancels it there.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PanelPagesE2eFixture.h"
#include "FakeSlChart.h"
#include "SessionE2e.h"
#include "dui/DlgBase.h"
#include "dui/DuiDriver.h"
#include "dui/DuiHandler.h"
#include "dui/DuiSystem.h"
#include "exchange_sim/SimPackets.h"
#include "exchange_sim/SlQuoteEngine.h"
#include "exchange_sim/SlTradeAnswers.h"
#include "pages/PanelPages.h"
#include "qx_tradeserver_out_struct_sl.pb.h"
#include "session/SlDataStore.h"
#include "skin/EmbeddedSkin.h"

namespace {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;
using pagestest::PanelPagesE2e;

// Drives the panel over a live session: text typed into the form becomes a request frame, the
// simulated exchange answers it, and the result is read back from the notice, the grid and the
// exchange's balance. LogInAndStart has to run first, since it opens the dialog and the pages the
// tests work on. Answers arrive on their own time, so the steps poll for a frame, a row or a title
// before going on. One test takes an accepted order through to its cancellation, the other has the
// exchange refuse it.
TEST_F(PanelPagesE2e, OrderFromTheBuyPageIsListedAndCancelledOnTheCancelPage) {
  ASSERT_NO_FATAL_FAILURE(LogInAndStart());
  ASSERT_TRUE(driver.TypeText(dlg, "Jy_n1_d1_edt1", "SL0003"));
  // The name is looked up on the page timer, so each round of the wait runs a tick itself.
  ASSERT_TRUE(driver.WaitFor([&] {
    pages->OnPageTimer(true);
    return driver.GetControlTitle(dlg, "Jy_n1_d1_edt2") == "商品3";
  }));
  ASSERT_TRUE(driver.TypeText(dlg, "Jy_n1_d1_edt3", "10.03"));
  ASSERT_TRUE(driver.TypeText(dlg, "Jy_n1_d1_edt5", "100"));
  ASSERT_TRUE(driver.Click(dlg, "Jy_n1_d1_btn1"));
  ASSERT_TRUE(AnswerBox(IDYES));
  ASSERT_TRUE(WaitForNote("委托下单成功,委托单号:7001"));
  auto orders = Received(200035);
  ASSERT_EQ(orders.size(), 1u);
  proto::SLOutNewOrderReq req;
  ASSERT_TRUE(req.ParseFromString(orders[0].body));
  EXPECT_EQ(req.szgoodscode(), "SL0003");
  EXPECT_EQ(req.edirection(), proto::E_Order_Buy);
  EXPECT_EQ(req.iorderprice(), 1003);
  EXPECT_DOUBLE_EQ(req.dborderamount(), 100);
  // 1003 ticks times 100 pieces freezes 100300, which leaves 4899700.
  EXPECT_EQ(answers->Balance(), 5000000 - 100300);

  ASSERT_TRUE(pages->ShowPage("撤单"));
  // The order list comes back asynchronously, so the refresh is repeated inside the wait; a single
  // refresh could run before the answer is in.
  ASSERT_TRUE(driver.WaitFor([&] {
    store.RefreshDirtyLists();
    return driver.GetRowCount(dlg, "Jy_n4_d1_lst") == 1 &&
           driver.GetCellText(dlg, "Jy_n4_d1_lst", 0, 0) == "7001";
  }));
  ASSERT_TRUE(driver.RightClick(dlg, "Jy_n4_d1_lst", 0));
  // The right-click has to make 7001 the selected order before the menu item is used.
  ASSERT_TRUE(driver.WaitFor([&] { return pages->SelectedOrder() == 7001; }));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.ClickMenuItem("item_chd"); }));  // once the menu shows
  ASSERT_TRUE(AnswerBox(IDYES));
  ASSERT_TRUE(driver.WaitFor([&] { return Received(200042).size() == 1; }));
  ASSERT_TRUE(driver.WaitFor([&] {
    store.RefreshDirtyLists();
    return driver.GetRowCount(dlg, "Jy_n4_d1_lst") == 0;
  }));
  // The cancel gives back the whole 100300 that the order had frozen.
  EXPECT_EQ(answers->Balance(), 5000000);

  // Without the question, 全部撤单 goes out at once.
  store.EntrustCancleBeforTip = 0;
  pages->CancelAllOrders();
  ASSERT_TRUE(driver.WaitFor([&] { return Received(200068).size() == 1; }));
  std::string text;
  // The book has no open order left by now, yet the request is still answered and the result box
  // has to be closed.
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_EQ(text, "撤销全部委托单成功.");
}

TEST_F(PanelPagesE2e, RefusedOrderFreezesNothing) {
  ASSERT_NO_FATAL_FAILURE(LogInAndStart());
  // The refusal is set before the click, so that it meets the first order.
  answers->SetOrderRefusal(1);
  store.EntrustBeforTip = 0;
  ASSERT_TRUE(driver.TypeText(dlg, "Jy_n1_d1_edt1", "SL0002"));
  pages->OnPageTimer(true);
  ASSERT_TRUE(driver.TypeText(dlg, "Jy_n1_d1_edt3", "10.02"));
  ASSERT_TRUE(driver.TypeText(dlg, "Jy_n1_d1_edt5", "5"));
  ASSERT_TRUE(driver.Click(dlg, "Jy_n1_d1_btn1"));
  ASSERT_TRUE(driver.WaitFor([&] { return Received(200035).size() == 1; }));
  // An accepted order would have frozen 1002 * 5 = 5010 here.
  EXPECT_EQ(answers->Balance(), 5000000);
  // The order query finds no order in the book.
  ASSERT_TRUE(pages->ShowPage("撤单"));
  ASSERT_TRUE(driver.WaitFor([&] { return Received(200049).size() == 1; }));
  store.RefreshDirtyLists();
  EXPECT_EQ(driver.GetRowCount(dlg, "Jy_n4_d1_lst"), 0);
}

}  // namespace
