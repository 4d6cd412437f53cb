// The market order dialog against the simulated exchange: the request it
// sends, the confirmation, the answers it shows, the return to the form after
// an input error, the time-out and two dialogs waiting at once.
#include "OrderDlgFixture.h"
#include "dialogs/OrderDialogs.h"
#include "dialogs/OrderDlgBase.h"
#include "dui/DuiButton.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiKeys.h"
#include "dui/DuiSystem.h"

namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

namespace {
// A control that is not found counts as not shown, so a false result does not tell a hidden
// control from one the layout lacks.
bool Shown(CDuiDriver& driver, CDlgBase* dlg, const std::string& name) {
  CControlBase* c = driver.FindControl(dlg, name);
  return c != nullptr && c->IsShownOnScreen();
}
// As with Shown, a missing control gives false, so a true result means the control exists and
// takes input.
bool Enabled(CDuiDriver& driver, CDlgBase* dlg, const std::string& name) {
  CControlBase* c = driver.FindControl(dlg, name);
  return c != nullptr && !c->GetDisable();
}
}  // namespace

TEST_F(OrderDlgFixture, ConfirmedMarketBuyIsSentOnceAndItsNumberShown) {
  LogIn();
  CDlgBase* dlg = Open("dlg_order", [this] { OpenOrderDlg("AG", "0", &session); });
  ASSERT_NE(dlg, nullptr);
  // Read before the first click. The order that goes out must carry this very value, so the
  // declined confirmation below must not use up a serial.
  const int32_t serial = comm->m_iOrderSerial;
  EXPECT_EQ(driver.GetControlTitle(dlg, "symbol"), "白银");
  // A price is spread over two controls, the last two characters in the second one ("5050." and
  // "02"), so the test joins them before it compares.
  EXPECT_EQ(driver.GetControlTitle(dlg, "textask1") + driver.GetControlTitle(dlg, "textask2"), "5050.02");
  EXPECT_EQ(driver.GetControlTitle(dlg, "textbid1") + driver.GetControlTitle(dlg, "textbid2"), "5050.00");
  EXPECT_EQ(driver.GetControlTitle(dlg, "comboboxnum"), "1.00");
  // The margin text is filled in separately from the prices and may still be empty when the dialog
  // is up, hence the wait before the comparison.
  ASSERT_TRUE(driver.WaitFor([&] { return !driver.GetControlTitle(dlg, "text_BZJV").empty(); }));
  // The figures fit a tenth of price times quantity: 5050.00 gives 505.00 for the sell side, and
  // 5050.02 gives 505.002, which also rounds to 505.00.
  EXPECT_EQ(driver.GetControlTitle(dlg, "text_BZJV"), "卖:505.00   买:505.00");
  Render(dlg, "dlg_order");

  // After this click the order buttons ask before they send. The tests that leave the box alone
  // see their order go out straight from the button.
  ASSERT_TRUE(driver.Click(dlg, "checkbutton1"));
  // Declined: nothing goes out, the form stays.
  ASSERT_TRUE(driver.Click(dlg, "btn.ask"));
  std::string text;
  ASSERT_TRUE(driver.AnswerMessageBox(IDNO, &text));
  // The first box must be gone before the button is clicked again. FindDialog goes by layout name,
  // so the later wait for the second box could otherwise be met by the first.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.FindDialog("dlg_msgbox") == nullptr; }));
  EXPECT_NE(text.find("商品名称：白银"), std::string::npos) << text;
  EXPECT_NE(text.find("订单价格：5050.02"), std::string::npos) << text;
  EXPECT_TRUE(Requests(80005).empty());
  // The refusal leaves the session's setting at 0. It is expected to read 1 after the order that
  // was confirmed.
  EXPECT_EQ(Locked(session.m_iOrderConfirm), 0);

  ASSERT_TRUE(driver.Click(dlg, "btn.ask"));
  // While the box waits for the user, the session's data lock is free: the
  // dispatcher and the poll thread go on.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.FindDialog("dlg_msgbox") != nullptr; }));
  // The dialog runs on another thread, so try_lock fails here if that thread still holds the lock
  // behind the open box. A successful try takes the lock, which is why it is given back at once.
  ASSERT_TRUE(session.m_csData.try_lock());
  session.m_csData.unlock();
  ASSERT_TRUE(driver.AnswerMessageBox(IDYES));

  ASSERT_TRUE(WaitForRequests(80005, 1));
  const std::vector<exsim::TradeFrame> sent = Requests(80005);
  // WaitForRequests is content with one or more, so the exact count is checked here: the declined
  // click must not have sent a second order.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].serial, serial);
  EXPECT_EQ(sent[0].userId, 1001);
  const proto::OutNewOrderReq order = Body(sent[0]);
  EXPECT_EQ(order.iuid(), 1001);
  EXPECT_EQ(order.szgoodscode(), "AG");
  EXPECT_EQ(order.edirection(), proto::E_Order_Buy);
  EXPECT_EQ(order.eordermode(), proto::E_OrderMode_Buy);
  EXPECT_EQ(order.etradetype(), proto::E_TradeType_Open);
  // Prices travel as whole numbers in the goods' smallest unit: 5050.02 with two decimals becomes
  // 505002. A buy carries the ask price.
  EXPECT_EQ(order.iclientprice(), 505002);
  EXPECT_EQ(order.dborderamount(), 1);
  EXPECT_EQ(order.idifferpt(), -1);
  EXPECT_EQ(order.islprice(), 0);

  EXPECT_EQ(WaitForResult(dlg, "divTS"), "订单成功!单号：5001 ");
  EXPECT_FALSE(Shown(driver, dlg, "divXX"));
  EXPECT_EQ(Locked(session.m_iOrderConfirm), 1);
  // The number in the result text is also the key under which the session now holds the position.
  EXPECT_EQ(session.FindHoldOrder(5001).iOpensn, 5001);
  Render(dlg, "dlg_order_result");
  ASSERT_TRUE(driver.Click(dlg, "btn.ok"));
  ASSERT_TRUE(WaitForClosed());
  // Checked after the opener has returned, because that is when the session must no longer point
  // to a receiver for this dialog.
  EXPECT_EQ(Locked(session.m_pOrderRecv), nullptr);
}

TEST_F(OrderDlgFixture, InputErrorReturnsToTheFormAndTheNextSendCarriesTheNextSerial) {
  LogIn();
  // The error stays in force for the orders that follow until another one is set. This one counts
  // as an input error, so OK leads back to the form.
  market->SetOrderError(-3014);
  CDlgBase* dlg = Open("dlg_order", [this] { OpenOrderDlg("CU", "0", &session); });
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(driver.Click(dlg, "btn.bid"));
  EXPECT_EQ(WaitForResult(dlg, "divTS"), "市价已变");
  // The buttons stay disabled while the answer is on show, so the same form cannot send twice. OK
  // has to enable both of them again.
  EXPECT_FALSE(Enabled(driver, dlg, "btn.bid"));
  Render(dlg, "dlg_order_refused");
  ASSERT_TRUE(driver.Click(dlg, "btn.ok"));
  // The click is handled on the dialog's own thread, so the test waits until the form is back and
  // the result page is gone instead of looking once.
  ASSERT_TRUE(driver.WaitFor([&] { return Shown(driver, dlg, "divXX") && !Shown(driver, dlg, "divTS"); }));
  EXPECT_TRUE(Enabled(driver, dlg, "btn.bid"));
  EXPECT_TRUE(Enabled(driver, dlg, "btn.ask"));

  // Another refusal is no input error: its text shows and OK ends the dialog.
  market->SetOrderError(-3002);
  ASSERT_TRUE(driver.Click(dlg, "btn.bid"));
  // The count runs from the start of the exchange, so 2 means the refused order and this one.
  ASSERT_TRUE(WaitForRequests(80005, 2));
  const std::vector<exsim::TradeFrame> sent = Requests(80005);
  // Answers are paired with requests by serial. A second send under the old number could not be
  // told from the first.
  EXPECT_EQ(sent[1].serial, sent[0].serial + 1);
  EXPECT_EQ(Body(sent[1]).edirection(), proto::E_Order_Sell);
  // CU has no decimals, so 60500 is the price itself, and a sell carries the bid rather than the
  // ask of 60502.
  EXPECT_EQ(Body(sent[1]).iclientprice(), 60500);
  // WaitForResult takes the first text that is not empty. Waiting for the exact text makes sure
  // the first refusal's answer is not taken for the second one's.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(dlg, "结果") == "用户密码错误"; }));
  ASSERT_TRUE(driver.Click(dlg, "btn.ok"));
  ASSERT_TRUE(WaitForClosed());
}

TEST_F(OrderDlgFixture, AnUnansweredOrderShowsTheTimeOutAndOkEndsTheDialog) {
  LogIn();
  // The exchange still receives and records this order but sends no answer, so WaitForRequests
  // works while the dialog goes on waiting.
  market->SilenceOrders(1);
  CDlgBase* dlg = Open("dlg_order", [this] { OpenOrderDlg("AG", "1", &session); });
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(driver.Click(dlg, "btn.bid"));
  ASSERT_TRUE(WaitForRequests(80005, 1));
  EXPECT_TRUE(driver.GetControlTitle(dlg, "结果").empty());
  // The clock moves after the exchange has the request. Moved earlier, the wait could begin at the
  // shifted time and would not have run out. One millisecond beyond the limit puts the elapsed
  // time past it, not just on it.
  SkipTicks(kOrderTimeoutMs + 1);
  EXPECT_EQ(WaitForResult(dlg, "divTS"), kOrderTimeoutText);
  // Enter answers the result page as its OK button does.
  ASSERT_TRUE(driver.PressKey(dlg, DuiKey::Return));
  ASSERT_TRUE(WaitForClosed());
}

TEST_F(OrderDlgFixture, CloseWhileAnOrderIsOutstandingEndsTheDialogAtOnce) {
  LogIn();
  market->SilenceOrders(1);
  CDlgBase* dlg = Open("dlg_order", [this] { OpenOrderDlg("AG", "0", &session); });
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(driver.Click(dlg, "btn.ask"));
  ASSERT_TRUE(WaitForRequests(80005, 1));
  ASSERT_TRUE(driver.Click(dlg, "btn.close"));
  // The limit of 5 seconds instead of the default 20 is part of the test: closing must not wait
  // for the missing answer. The tick clock is not moved here, so no skipped time can end the
  // dialog.
  ASSERT_TRUE(WaitForClosed(5000));
}

TEST_F(OrderDlgFixture, TwoDialogsWaitingAtOnceEachShowOnlyTheirOwnAnswer) {
  LogIn();
  // One order goes unanswered, which is the first dialog's. The second dialog's order is answered
  // normally, and its number 5001 shows that the silent one used up none.
  market->SilenceOrders(1);
  CDlgBase* first = Open("dlg_order", [this] { OpenOrderDlg("AG", "0", &session); });
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(driver.Click(first, "btn.ask"));
  ASSERT_TRUE(WaitForRequests(80005, 1));
  CDlgBase* second = Open("dlg_order", [this] { OpenOrderDlg("CU", "0", &session); });
  ASSERT_NE(second, nullptr);
  // Both dialogs have the same layout, so the test relies on Open returning the one that was not
  // there before.
  ASSERT_NE(first, second);
  ASSERT_TRUE(driver.Click(second, "btn.bid"));
  EXPECT_EQ(WaitForResult(second, "divTS"), "订单成功!单号：5001 ");
  // The first dialog's request is still unanswered: the other answer is not
  // its own. Its poll looks for its answer before it looks at the time, so had
  // it taken the other answer, that would show here instead of the time-out.
  SkipTicks(kOrderTimeoutMs + 1);
  EXPECT_EQ(WaitForResult(first, "divTS"), kOrderTimeoutText);
  // Both have to be ended before the wait, since WaitForClosed is true only when no opener is left
  // running.
  ASSERT_TRUE(driver.Click(second, "btn.ok"));
  ASSERT_TRUE(driver.Click(first, "btn.ok"));
  ASSERT_TRUE(WaitForClosed());
}

// Both ranges lie 0.05 outside the prices: 5050.02 + 0.05 = 5050.07 and 5050.00 - 0.05 = 5049.95.
// A sell has its stop loss above and its take profit below, and a buy the other way round, so the
// two cases swap the same two texts.
TEST_F(OrderDlgFixture, OneDirectionShowsOneButtonAndItsRanges) {
  LogIn();
  struct Case {
    const char* mode;
    const char* shown;
    const char* hidden;
    const char* slPrompt;
    const char* tpPrompt;
  } cases[] = {{"1", "btn.bid", "btn.ask", ">= 5050.07", "<= 5049.95"},
               {"2", "btn.ask", "btn.bid", "<= 5049.95", ">= 5050.07"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The mode is copied into the lambda because it runs on the opener's thread, which may outlast
    // this function when an assertion leaves it early.
    CDlgBase* dlg = Open("dlg_order", [this, mode = std::string(c.mode)] { OpenOrderDlg("AG", mode, &session); });
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(Shown(driver, dlg, c.shown));
    EXPECT_FALSE(Shown(driver, dlg, c.hidden));
    EXPECT_EQ(driver.GetControlTitle(dlg, "text_slprompt"), c.slPrompt);
    EXPECT_EQ(driver.GetControlTitle(dlg, "text_tpprompt"), c.tpPrompt);
    Render(dlg, std::string("dlg_order_mode") + c.mode);
    ASSERT_TRUE(driver.Click(dlg, "btn.close"));
    ASSERT_TRUE(WaitForClosed());
  }
}

TEST_F(OrderDlgFixture, StopLossStepperStartsAtTheNearerBoundaryThenMovesByOneTick) {
  LogIn();
  CDlgBase* dlg = Open("dlg_order", [this] { OpenOrderDlg("AG", "0", &session); });
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(driver.GetControlTitle(dlg, "text_slprompt"), "[卖] >= 5050.07\r\n[买]  <= 5049.95");
  // An empty field starts at a boundary whichever way the button points. The lower one, 5049.95,
  // is 0.05 from the bid of 5050.00, the upper one, 5050.07, is 0.07 from it.
  ASSERT_TRUE(driver.Click(dlg, "btn.up1"));
  // The result of WaitForTitle can be dropped: it records the failure itself, and the test goes on
  // to the next step.
  WaitForTitle(dlg, "止损价", "5049.95");
  ASSERT_TRUE(driver.Click(dlg, "btn.up1"));
  // A further step adds one tick of 0.01 to what the field holds and is not held back at the
  // boundary it started from.
  WaitForTitle(dlg, "止损价", "5049.96");
  ASSERT_TRUE(driver.Click(dlg, "btn.down2"));
  WaitForTitle(dlg, "止盈价", "5049.95");
  // The whole-unit goods steps by 1.
  auto* symbol = dynamic_cast<CDuiComboBox*>(driver.FindControl(dlg, "symbol"));
  ASSERT_NE(symbol, nullptr);
  int cu = -1;
  // Select takes an index, so the entry is looked up by its value and the test does not depend on
  // the order of the goods in the list.
  for (int i = 0; i < symbol->GetItemCount(); ++i) {
    DuiComboItem item;
    if (symbol->GetItem(i, item) && item.value == "CU") cu = i;
  }
  ASSERT_GE(cu, 0);
  ASSERT_TRUE(driver.Select(dlg, "symbol", cu));
  // The new goods must have its prices on show before the stepper is used, or the step could still
  // be worked out from the AG quote.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(dlg, "textask1") + driver.GetControlTitle(dlg, "textask2") == "60502"; }));
  // Empties the field, so that the next step starts at the CU boundary instead of moving on from
  // the AG price.
  driver.TypeText(dlg, "止损价", "");
  ASSERT_TRUE(driver.Click(dlg, "btn.down1"));
  // With a tick of 1 the same distance of five ticks gives 60500 - 5 = 60495.
  WaitForTitle(dlg, "止损价", "60495");
  ASSERT_TRUE(driver.Click(dlg, "btn.down1"));
  WaitForTitle(dlg, "止损价", "60494");
  ASSERT_TRUE(driver.Click(dlg, "btn.close"));
  ASSERT_TRUE(WaitForClosed());
}

TEST_F(OrderDlgFixture, MemberOrderGoesAsProxyOrderForTheMember) {
  LogIn(true);
  CDlgBase* dlg = Open("dlg_memberorder", [this] { OpenOrderDlg("AG", "0", &session); });
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(driver.FindControl(dlg, "止损价"), nullptr);
  Render(dlg, "dlg_memberorder");
  ASSERT_TRUE(driver.Click(dlg, "btn.ask"));
  ASSERT_TRUE(WaitForRequests(80038, 1));
  const exsim::TradeFrame sent = Requests(80038)[0];
  // The frame carries the member's own user id, while the body names the account 77 that the
  // market text lists for the same member.
  EXPECT_EQ(sent.userId, 2001);
  EXPECT_EQ(Body(sent).iuid(), 77);
  // Tested for absence, because an unset field would still read as its default value. This dialog
  // has no stop loss control to fill it from.
  EXPECT_FALSE(Body(sent).has_islprice());
  EXPECT_EQ(WaitForResult(dlg, "divTS"), "订单成功!单号：5001 ");
  ASSERT_TRUE(driver.Click(dlg, "btn.ok"));
  ASSERT_TRUE(WaitForClosed());
}

TEST_F(OrderDlgFixture, GoodsThatLeaveTheMarketEndTheDialog) {
  LogIn();
  CDlgBase* dlg = Open("dlg_order", [this] { OpenOrderDlg("AG", "0", &session); });
  ASSERT_NE(dlg, nullptr);
  {
    // A new goods list without the goods, and a quote for it.
    std::lock_guard<base::CriticalSection> lock(session.m_csData);
    // The lock ends with this block, before the watchers are raised, so that a dialog looking
    // again is able to take it.
    session.m_mapCodeInfo.erase("AG");
    session.m_iOrderCodeQuoted = 1;
  }
  // As a new goods list does, the dialogs that follow goods look again.
  session.m_goodsWatch.RaiseAll();
  // Nothing is clicked here, so it is the dialog that has to end itself.
  ASSERT_TRUE(WaitForClosed());
}

// The dialog follows without polling: a quote of its goods redraws the
// prices and the margin reference, and so does a quantity the person types.
TEST_F(OrderDlgFixture, PricesFollowTheQuotesAndTheMarginTheTypedQuantity) {
  LogIn();
  CDlgBase* dlg = Open("dlg_order", [this] { OpenOrderDlg("AG", "0", &session); });
  ASSERT_NE(dlg, nullptr);
  ASSERT_TRUE(WaitForTitle(dlg, "text_BZJV", "卖:505.00   买:505.00"));
  ASSERT_TRUE(driver.TypeText(dlg, "comboboxnum", "3"));
  // Three times a tenth of 5050.00 is 1515.00, and of 5050.02 it is 1515.006, shown as 1515.01.
  // With one unit the two sides still round to the same text.
  EXPECT_TRUE(WaitForTitle(dlg, "text_BZJV", "卖:1515.00   买:1515.01"));
  market->PushQuote("AG", 506000);
  // The old price ended in "00" as well, so it is the first half, "5060.", that proves the new
  // quote has arrived.
  EXPECT_TRUE(WaitForTitle(dlg, "textbid2", "00"));
  EXPECT_TRUE(WaitForTitle(dlg, "textbid1", "5060."));
  EXPECT_TRUE(WaitForTitle(dlg, "text_BZJV", "卖:1518.00   买:1518.01"));
  ASSERT_TRUE(driver.Click(dlg, "btn.close"));
  ASSERT_TRUE(WaitForClosed());
}

// An order the trade link cannot take is told at once: the box names the
// cause, the form is back with its buttons, and no answer is awaited.
TEST_F(OrderDlgFixture, AnOrderThatCannotGoOutIsToldAtOnceAndTheFormStays) {
  LogIn();
  CDlgBase* dlg = Open("dlg_order", [this] { OpenOrderDlg("AG", "0", &session); });
  ASSERT_NE(dlg, nullptr);
  // The link is cut after the dialog is up, so opening it succeeds and it is the sending that
  // fails.
  comm->UnLinkAll();
  ASSERT_TRUE(driver.Click(dlg, "btn.ask"));
  // The confirmation was not switched on in this test, so a message box here can only be the
  // report of the failure.
  CDlgBase* box = driver.WaitForDialog("dlg_msgbox");
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(driver.WaitForModal(box));
  Render(box, "dlg_order_unsent");
  std::string text;
  ASSERT_TRUE(driver.AnswerMessageBox(IDOK, &text));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.FindDialog("dlg_msgbox") == nullptr; }));
  EXPECT_NE(text.find("连接已断开"), std::string::npos) << text;
  EXPECT_TRUE(Shown(driver, dlg, "divXX"));
  EXPECT_FALSE(Shown(driver, dlg, "divTS"));
  EXPECT_TRUE(driver.WaitFor(
      [&] { return Enabled(driver, dlg, "btn.ask") && Enabled(driver, dlg, "btn.bid"); }));
  // No state of a waiting order may remain in the session, or the form would be back while an
  // answer still seemed due.
  EXPECT_EQ(Locked(session.m_iOrderResult), ORDER_RESULT_NONE);
  EXPECT_TRUE(Requests(80005).empty());
  EXPECT_TRUE(driver.GetControlTitle(dlg, "结果").empty());
  ASSERT_TRUE(driver.Click(dlg, "btn.close"));
  ASSERT_TRUE(WaitForClosed());
}
