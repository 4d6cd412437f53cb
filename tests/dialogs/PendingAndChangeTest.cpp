// The pending order, the close with a reverse order and the two change
// dialogs against the simulated exchange.
#include "OrderDlgFixture.h"
#include "dialogs/OrderDialogs.h"
#include "dui/DuiComboBox.h"

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

namespace {
// Gives -1 for a control that is missing or no combo box, so that this is not taken for an empty
// list.
int Items(CDuiDriver& driver, CDlgBase* dlg, const std::string& name) {
  auto* box = dynamic_cast<CDuiComboBox*>(driver.FindControl(dlg, name));
  return box != nullptr ? box->GetItemCount() : -1;
}
}  // namespace

TEST_F(OrderDlgFixture, StopSellIsSentWithItsPriceAndShowsItsPendingRow) {
  LogIn();
  CDlgBase* dlg = Open("dlg_limit", [this] { OpenLimitDlg("AG", "0", &session); });
  ASSERT_NE(dlg, nullptr);
  // Picks the sell stop kind, as the order mode in the request confirms. Its range lies below the
  // market: 5050.00 - 0.05 = 5049.95.
  ASSERT_TRUE(driver.Click(dlg, "radio_button_4"));
  // An empty order price steps to the boundary of its range; the other ranges follow.
  WaitForTitle(dlg, "text_pprompt", "<= 5049.95  ");
  // The stop loss range is measured from the order price, so there is none to show until that
  // price is entered.
  EXPECT_EQ(driver.GetControlTitle(dlg, "text_slprompt"), "");
  ASSERT_TRUE(driver.Click(dlg, "btn.up"));
  WaitForTitle(dlg, "委托价格", "5049.95");
  EXPECT_TRUE(driver.WaitFor([&] { return !driver.GetControlTitle(dlg, "text_slprompt").empty(); }));
  driver.TypeText(dlg, "委托价格", "5040.00");
  ASSERT_TRUE(driver.Click(dlg, "btn.down"));
  // From a typed price the step is one tick: 5040.00 - 0.01 = 5039.99.
  WaitForTitle(dlg, "委托价格", "5039.99");
  Render(dlg, "dlg_limit");
  ASSERT_TRUE(driver.Click(dlg, "okbtn"));
  ASSERT_TRUE(WaitForRequests(80005, 1));
  const exsim::TradeFrame sent = Requests(80005)[0];
  const proto::OutNewOrderReq order = Body(sent);
  EXPECT_EQ(order.edirection(), proto::E_Order_Sell);
  EXPECT_EQ(order.eordermode(), proto::E_OrderMode_Sell_Stop);
  // Two prices go out: the market's sell price at the time of sending, and the price at which the
  // pending order is to act, 5039.99 as 503999.
  EXPECT_EQ(order.iclientprice(), 505000);
  EXPECT_EQ(order.iorderprice(), 503999);
  EXPECT_EQ(order.dborderamount(), 1);
  // The exact number does not matter here, but zero would mean the order went out without a serial
  // to pair its answer with.
  EXPECT_NE(sent.serial, 0);
  EXPECT_EQ(WaitForResult(dlg, "结果"), "订单成功!单号：5001 ");
  EXPECT_FALSE(driver.FindControl(dlg, "okbtn")->IsShownOnScreen());
  Render(dlg, "dlg_limit_result");
  {
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    // The row is looked up under the session's lock, because the link's thread may change the list
    // when an answer arrives.
    ASSERT_NE(session.m_vecPendingOrders.Find(5001), nullptr);
  }
  ASSERT_TRUE(driver.Click(dlg, "btn.ok"));
  ASSERT_TRUE(WaitForClosed());
}

TEST_F(OrderDlgFixture, PendingInputErrorBringsTheWholeFormBack) {
  LogIn();
  market->SetOrderError(-3013);
  // The stop kinds show only while the "LimitStop" switch is on, also after a result.
  for (const int limitStop : {1, 0}) {
    SCOPED_TRACE(limitStop);
    {
      std::lock_guard<base::CriticalSection> lock(session.m_csData);
      // Set before the dialog opens, so the form is built with the switch already in its new
      // state.
      session.m_iLimitStop = limitStop;
    }
    CDlgBase* dlg = Open("dlg_limit", [this] { OpenLimitDlg("AG", "1", &session); });
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(driver.FindControl(dlg, "radio_button_4")->IsShownOnScreen(), limitStop == 1);
    driver.TypeText(dlg, "委托价格", "5060.00");
    ASSERT_TRUE(driver.Click(dlg, "okbtn"));
    EXPECT_EQ(WaitForResult(dlg, "结果"), "委托价格超出涨跌停范围");
    // The kinds belong to the form and leave the screen with it while the result is shown.
    EXPECT_FALSE(driver.FindControl(dlg, "radio_button_1")->IsShownOnScreen());
    ASSERT_TRUE(driver.Click(dlg, "btn.ok"));
    ASSERT_TRUE(driver.WaitFor([&] { return driver.FindControl(dlg, "okbtn")->IsShownOnScreen(); }));
    EXPECT_FALSE(driver.FindControl(dlg, "okbtn")->GetDisable());
    // Bringing the form back must not simply show every control again: with the switch off, the
    // stop kind has to stay hidden.
    EXPECT_EQ(driver.FindControl(dlg, "radio_button_4")->IsShownOnScreen(), limitStop == 1);
    EXPECT_EQ(driver.GetControlTitle(dlg, "委托价格"), "5060.00");
    // The last request is taken, since the second pass of the loop finds the first one's order in
    // the record too.
    EXPECT_EQ(Body(Requests(80005).back()).eordermode(), proto::E_OrderMode_Sell_Limit);
    ASSERT_TRUE(driver.Click(dlg, "btn.close"));
    ASSERT_TRUE(WaitForClosed());
  }
}

TEST_F(OrderDlgFixture, CloseWithAReverseAmountSendsBoth) {
  LogIn();
  // A position of 5 is bought first, so that there is something to close. It gets the number 5001
  // that the close dialog is opened with.
  CDlgBase* buy = Open("dlg_order", [this] { OpenOrderDlg("AG", "2", &session); });
  ASSERT_NE(buy, nullptr);
  driver.TypeText(buy, "comboboxnum", "5");
  ASSERT_TRUE(driver.Click(buy, "btn.ask"));
  EXPECT_EQ(WaitForResult(buy, "divTS"), "订单成功!单号：5001 ");
  ASSERT_TRUE(driver.Click(buy, "btn.ok"));
  ASSERT_TRUE(WaitForClosed());

  CDlgBase* dlg = Open("dlg_close", [this] { OpenCloseDlg("AG", "5001", "5.00", "买入", &session); });
  ASSERT_NE(dlg, nullptr);
  // The amount to close is offered up to what is held, 1 to 5. The reverse amount has the full
  // list of 23 values: 1 to 10, 20 to 100 in tens and 200 to 500 in hundreds.
  EXPECT_EQ(Items(driver, dlg, "comboboxnum"), 5);
  EXPECT_EQ(Items(driver, dlg, "Order_FSJC"), 23);
  EXPECT_EQ(driver.GetControlTitle(dlg, "comboboxnum"), "5.00");
  EXPECT_EQ(driver.GetControlTitle(dlg, "closebtn"), "平仓    下单单号:5001");
  driver.TypeText(dlg, "Order_FSJC", "2");
  Render(dlg, "dlg_close");
  ASSERT_TRUE(driver.Click(dlg, "closebtn"));
  // The opening buy is the first request, so the close is the second one, at index 1.
  ASSERT_TRUE(WaitForRequests(80005, 2));
  const proto::OutNewOrderReq close = Body(Requests(80005)[1]);
  EXPECT_EQ(close.etradetype(), proto::E_TradeType_Close);
  EXPECT_EQ(close.iordersn(), 5001);
  EXPECT_EQ(close.dborderamount(), 5);
  EXPECT_EQ(close.dbbackhandamount(), 2);
  // A buy position closes by selling, at the sell price.
  EXPECT_EQ(close.iclientprice(), 505000);
  // A close names the position by its number and leaves the direction out.
  EXPECT_FALSE(close.has_edirection());
  // Two numbers come back: 5001 is the position just closed, and 5002 the one opened by the
  // reverse amount. The session's list has to follow both.
  EXPECT_EQ(WaitForResult(dlg, "result"), "订单成功!单号：5001 5002 ");
  Render(dlg, "dlg_close_result");
  {
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    EXPECT_EQ(session.m_vecHoldOrders.Find(5001), nullptr);
    EXPECT_NE(session.m_vecHoldOrders.Find(5002), nullptr);
  }
  ASSERT_TRUE(driver.Click(dlg, "btn.ok"));
  ASSERT_TRUE(WaitForClosed());
}

TEST_F(OrderDlgFixture, ChangeOrderSendsTheChangeWithASerialAndShowsItsResult) {
  // The exchange changes only a position it holds.
  LogIn(false, std::string(kOrderMarket) + "order.5001 = AG 1 2 505002\n");
  const stuChangeRow row{"AG", "5001", "1.00", "", "", "买入", "5050.02"};
  CDlgBase* dlg = Open("dlg_changeorder", [this, row] { OpenChangeOrderDlg(row, &session); });
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(driver.GetControlTitle(dlg, "btn.change"), "修改      单号:5001");
  EXPECT_EQ(driver.GetControlTitle(dlg, "text_slprompt"), "<= 5049.95");
  ASSERT_TRUE(driver.Click(dlg, "button_copy1"));
  // The copy button takes over what follows the operator in the range text, with its leading
  // space. The request below still has to carry 504995.
  WaitForTitle(dlg, "止损价", " 5049.95");
  ASSERT_TRUE(driver.Click(dlg, "btn.up2"));
  // Stepping the empty take profit starts at its boundary, 5050.02 + 0.05 = 5050.07 for a buy.
  WaitForTitle(dlg, "止盈价", "5050.07");
  Render(dlg, "dlg_changeorder");
  ASSERT_TRUE(driver.Click(dlg, "btn.change"));
  ASSERT_TRUE(WaitForRequests(80007, 1));
  const exsim::TradeFrame sent = Requests(80007)[0];
  EXPECT_NE(sent.serial, 0);
  const proto::OutNewOrderReq change = Body(sent);
  EXPECT_EQ(change.iordersn(), 5001);
  // The request carries the side that would close the position: a buy is left by selling, so the
  // sell price goes with it.
  EXPECT_EQ(change.edirection(), proto::E_Order_Sell);
  EXPECT_EQ(change.iclientprice(), 505000);
  EXPECT_EQ(change.islprice(), 504995);
  EXPECT_EQ(change.itpprice(), 505007);
  // An open position has no pending price, so the field has to be absent and not merely zero.
  EXPECT_FALSE(change.has_iorderprice());
  EXPECT_EQ(WaitForResult(dlg, "结果"), "修改成功!单号：5001");
  Render(dlg, "dlg_changeorder_result");
  ASSERT_TRUE(driver.Click(dlg, "btn.ok"));
  ASSERT_TRUE(WaitForClosed());
}

TEST_F(OrderDlgFixture, ChangePendingOrderSendsItsPriceAsAStopSell) {
  LogIn(false, std::string(kOrderMarket) + "order.5000000007 = AG 1 1 504000\n");
  // An order number past 32 bits reaches the exchange whole.
  const stuChangeRow row{"AG", "5000000007", "2.00", "", "", "限价买入", "5040.00"};
  CDlgBase* dlg = Open("dlg_changelimit", [this, row] { OpenChangeLimitDlg(row, &session); });
  ASSERT_NE(dlg, nullptr);
  // The form starts from the price in the row, so a step moves on from 5040.00 and does not jump
  // to a boundary.
  EXPECT_EQ(driver.GetControlTitle(dlg, "委托价格"), "5040.00");
  ASSERT_TRUE(driver.Click(dlg, "btn.up"));
  WaitForTitle(dlg, "委托价格", "5040.01");
  EXPECT_TRUE(driver.WaitFor([&] { return !driver.GetControlTitle(dlg, "text_slprompt").empty(); }));
  Render(dlg, "dlg_changelimit");
  ASSERT_TRUE(driver.Click(dlg, "btn.change"));
  ASSERT_TRUE(WaitForRequests(80007, 1));
  const proto::OutNewOrderReq change = Body(Requests(80007)[0]);
  // Cut to 32 bits, 5000000007 would turn into 705032711, so this comparison fails if any stage
  // narrows the number.
  EXPECT_EQ(change.iordersn(), 5000000007);
  EXPECT_EQ(change.edirection(), proto::E_Order_Sell);
  EXPECT_EQ(change.eordermode(), proto::E_OrderMode_Sell_Stop);
  EXPECT_EQ(change.iorderprice(), 504001);
  // Found at position 0 means that the text starts with these words. The order number after them
  // is left out of the comparison.
  EXPECT_EQ(WaitForResult(dlg, "结果").rfind("修改成功!单号：", 0), 0u);
  ASSERT_TRUE(driver.Click(dlg, "btn.ok"));
  ASSERT_TRUE(WaitForClosed());
}
