// The issue and custody pages against the simulated exchange: a subscription,
// both sides of an agreement placement, a custody application with its query
// and the listing fee payment.
#include <gtest/gtest.h>

#include <string>

#include "PanelPagesE2eFixture.h"
#include "TradeFrame.h"
#include "base/Gbk.h"
#include "dui/DuiButton.h"
#include "exchange_sim/SlIssuePageAnswers.h"
#include "pages/FxNodes.h"
#include "pages/TgNodes.h"

namespace {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;
using pagestest::PanelPagesE2e;

// Runs the issue and custody pages against the simulated exchange, from log-in through the clicks
// on a page to the request that arrives there and the answer shown back. Each test logs in first,
// shows a page, acts through the driver and then looks at two places: the frames the exchange
// received, read with LastReceived, and the texts or rows the page shows. Nearly every step waits
// for its effect before the next one starts, because the answers come back on their own time. The
// steps within a test build on each other, such as a cancel on the subscription just made, so
// their order cannot be changed.
class IssuePagesE2e : public PanelPagesE2e {
 protected:
  void TearDown() override {
    // The reader is set on the class, not on a page object, so without this the accepting one from
    // a placement test would stay in place for later tests.
    CFxNode2::SetAgreementReader(nullptr);
    PanelPagesE2e::TearDown();
  }
  template <class Msg>
  Msg LastReceived(int32_t id) {
    // Returns an empty message when nothing arrived or the body does not parse. The checks are
    // non-fatal since a fatal one cannot be used in a function that returns a value; the caller's
    // field comparisons then fail as well.
    Msg msg;
    auto frames = Received(id);
    EXPECT_FALSE(frames.empty()) << id;
    if (!frames.empty()) {
      EXPECT_TRUE(msg.ParseFromString(frames.back().body)) << id;
    }
    return msg;
  }
};

TEST_F(IssuePagesE2e, SubscriptionOfOneHundredAsksForTheFundsAndEmptiesTheForm) {
  ASSERT_NO_FATAL_FAILURE(LogInAndStart());
  ASSERT_TRUE(pages->ShowPage("申购"));
  // Counted before the order, as funds may have been asked for during log-in. Only a higher count
  // shows that the subscription caused a new request.
  const size_t funds = Received(200044).size();
  ASSERT_TRUE(driver.TypeText(dlg, "Fx_Node1_comb1", "SL0003"));
  ASSERT_TRUE(driver.TypeText(dlg, "Fx_Node1_edt4", "100"));
  ASSERT_TRUE(driver.Click(dlg, "Fx_Node1_btn1"));
  std::string text;
  // Waits for the message box, closes it with OK and takes its text, which names the number the
  // exchange gave.
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_EQ(text, "申购申请成功,申购单号:3001");
  const auto req = LastReceived<proto::SLOutPurchaseReq>(200025);
  EXPECT_EQ(req.ssgoodscode(), "SL0003");
  EXPECT_EQ(req.dbpurchasenum(), 100);
  EXPECT_TRUE(driver.WaitFor([&] { return Received(200044).size() > funds; }));
  // The answer asks for the funds and empties the form one after the other.
  EXPECT_TRUE(driver.WaitFor([&] { return Title("Fx_Node1_comb1").empty() && Title("Fx_Node1_edt4").empty(); }));

  // The record page lists it and cancels it at the exchange.
  ASSERT_TRUE(pages->ShowPage("申购记录"));
  // The records are asked for by this click, and the first row is expected to be subscription 3001
  // from above.
  ASSERT_TRUE(driver.Click(dlg, "Fx_Node3_btn1"));
  // The row is filled cell by cell: its state is waited for as well.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetCellText(dlg, "Fx_Node3_lst", 0, 0) == "3001"; }));
  EXPECT_TRUE(driver.WaitFor([&] { return driver.GetCellText(dlg, "Fx_Node3_lst", 0, 8) == "未成交"; }));
  ASSERT_TRUE(driver.RightClick(dlg, "Fx_Node3_lst", 0));
  // The menu opens some time after the right click, so the click on its item is tried again until
  // it succeeds.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.ClickMenuItem("item_Fxchd"); }));
  ASSERT_TRUE(AnswerBox(IDYES));
  // The same cell that read 未成交 before: the row is updated in place once the exchange has
  // cancelled.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetCellText(dlg, "Fx_Node3_lst", 0, 8) == "已撤销"; }));
}

TEST_F(IssuePagesE2e, PlacementBuyerIsCheckedThenConfirmsTheAmountAndTheSellerTheWhole) {
  ASSERT_NO_FATAL_FAILURE(LogInAndStart());
  ASSERT_TRUE(pages->ShowPage("确认配售"));
  // One placement has the user as buyer and the other as seller; the buyer's comes first.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(dlg, "Fx_Node2_lst") == 2; }));
  ASSERT_TRUE(driver.DoubleClickRow(dlg, "Fx_Node2_lst", 0));
  // The placement's number in the form shows that the double click has filled it, so typing can
  // begin without being overwritten.
  ASSERT_TRUE(driver.WaitFor([&] { return Title("Fx_Node2_edt1") == std::to_string(exsim::kSimBuyerPlacement); }));

  // The two refusals show the order of the checks: the quantity is looked at first, and only a
  // valid one gets as far as the agreement.
  ASSERT_TRUE(driver.TypeText(dlg, "Fx_Node2_edt6", "0"));
  ASSERT_TRUE(driver.Click(dlg, "Fx_Node2_btn2"));
  std::string text;
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_EQ(text, "配售数量错误.");
  ASSERT_TRUE(driver.TypeText(dlg, "Fx_Node2_edt6", "200"));
  ASSERT_TRUE(driver.Click(dlg, "Fx_Node2_btn2"));
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_EQ(text, "请阅读并同意《协议配售确认书》.");
  // Both refusals happened on the page; nothing reached the exchange.
  EXPECT_TRUE(Received(200089).empty());

  // Takes the place of the agreement window and answers at once that it was accepted, so no second
  // window has to be driven.
  CFxNode2::SetAgreementReader([](CDlgBase*) { return true; });
  ASSERT_TRUE(driver.Click(dlg, "Fx_Node2_btn1"));
  // The box is ticked through the agreement button, not by the test. Until it is, confirming would
  // be refused again.
  ASSERT_TRUE(driver.WaitFor([&] {
    auto* box = dynamic_cast<CDuiCheckButton*>(dlg->GetControl("Fx_Node2_chk1"));
    return box != nullptr && box->GetCheck();
  }));
  ASSERT_TRUE(driver.Click(dlg, "Fx_Node2_btn2"));
  ASSERT_TRUE(AnswerBox(IDYES));
  ASSERT_TRUE(driver.WaitFor([&] { return Received(200089).size() == 1; }));
  // The request is a batch; a confirmation from this page puts its one placement at index 0.
  auto req = LastReceived<proto::SLOutBatchConfirmPlaceIntentionReq>(200089);
  // The buyer's side goes out with 67 and the seller's with 66 further down, so each side is
  // checked by its own value.
  EXPECT_EQ(req.confirmplaceintentionreq(0).ioperatortype(), 67);
  EXPECT_EQ(req.confirmplaceintentionreq(0).dbamount(), 200);
  ASSERT_TRUE(WaitForNote("单据:4001(配售成功) "));
  // The confirmed placement leaves the list, so the seller's moves up to row 0 for the double
  // click that follows.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(dlg, "Fx_Node2_lst") == 1; }));

  ASSERT_TRUE(driver.DoubleClickRow(dlg, "Fx_Node2_lst", 0));
  ASSERT_TRUE(driver.WaitFor([&] { return Title("Fx_Node2_edt1") == std::to_string(exsim::kSimSellerPlacement); }));
  // No quantity is typed for the seller: the request must carry the whole 300 of the placement,
  // where the buyer chose 200.
  ASSERT_TRUE(driver.Click(dlg, "Fx_Node2_btn2"));
  ASSERT_TRUE(AnswerBox(IDYES));
  ASSERT_TRUE(driver.WaitFor([&] { return Received(200089).size() == 2; }));
  req = LastReceived<proto::SLOutBatchConfirmPlaceIntentionReq>(200089);
  EXPECT_EQ(req.confirmplaceintentionreq(0).ioperatortype(), 66);
  EXPECT_EQ(req.confirmplaceintentionreq(0).dbamount(), 300);
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(dlg, "Fx_Node2_lst") == 0; }));
}

TEST_F(IssuePagesE2e, CustodyApplicationQueryAndListingFeePayment) {
  ASSERT_NO_FATAL_FAILURE(LogInAndStart());
  // The warehouses, as the exchange lists them at the start.
  proto::SLOutWareHouseRes wareHouses;
  // The list is handed straight to the store as a frame for user 1003. It has to be there before
  // the application page is used, since the warehouse box is filled from it.
  auto* w = wareHouses.add_outwarehouse();
  w->set_iwarehouseid(exsim::kSimWareHouse);
  w->set_sswarehousename(base::Utf8ToGbk("一号仓"));
  const auto frame = BuildTradeFrame(200022, 1003, &wareHouses);
  store.OnTradeMessage(frame.data(), frame.size());

  ASSERT_TRUE(pages->ShowPage("托管申请"));
  ASSERT_TRUE(driver.Click(dlg, "Tg_Node1_btn2"));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(dlg, "Tg_Node1_lst") == 2; }));
  // Rows count from 0, so this is the second of the two goods.
  ASSERT_TRUE(driver.DoubleClickRow(dlg, "Tg_Node1_lst", 1));
  ASSERT_TRUE(driver.WaitFor([&] { return Title("Tg_Node1_edt5") == "SL0002"; }));
  // The only warehouse in the list, so the request below must carry its id.
  ASSERT_TRUE(driver.Select(dlg, "Tg_Node1_comb3", 0));
  ASSERT_TRUE(driver.TypeText(dlg, "Tg_Node1_edt3", "800"));
  ASSERT_TRUE(driver.Click(dlg, "Tg_Node1_btn1"));
  std::string text;
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_EQ(text, "托管申请成功,托管单号:6001");
  const auto apply = LastReceived<proto::SLOutEntrutApplyReq>(200003);
  // The test enters no dates; the page has to supply both for the request.
  EXPECT_EQ(apply.ssbegindate(), "2026-12-01");
  EXPECT_EQ(apply.ssenddate(), "2027-06-30");
  EXPECT_EQ(apply.iwarehouse(), exsim::kSimWareHouse);
  EXPECT_EQ(apply.dbapplyamount(), 800);
  // A successful application empties the form, so the goods code is gone once the box is closed.
  EXPECT_EQ(Title("Tg_Node1_edt5"), "");

  ASSERT_TRUE(pages->ShowPage("托管申请查询"));
  ASSERT_TRUE(driver.Click(dlg, "Tg_Node2_btn1"));
  // The list fills row by row and cell by cell: wait for its last cell.
  ASSERT_TRUE(driver.WaitFor([&] {
    return driver.GetRowCount(dlg, "Tg_Node2_lst") == 2 && !driver.GetCellText(dlg, "Tg_Node2_lst", 1, 9).empty();
  }));
  const auto query = LastReceived<proto::SLOutEntrutApplyQueryReq>(200007);
  EXPECT_EQ(query.iuid(), 1003);
  // Only checked for being present, as the test did not choose the range.
  EXPECT_FALSE(query.ssbegindate().empty());
  EXPECT_FALSE(query.ssenddate().empty());
  // Filters left alone stay out of the request instead of being sent as empty or zero values.
  EXPECT_FALSE(query.has_ssgoodscode());
  EXPECT_FALSE(query.has_iwarehouse());
  EXPECT_FALSE(query.has_eapplystatus());
  EXPECT_EQ(driver.GetCellText(dlg, "Tg_Node2_lst", 1, 3), "一号仓");
  EXPECT_EQ(driver.GetCellText(dlg, "Tg_Node2_lst", 1, 9), "申请");

  ASSERT_TRUE(pages->ShowPage("支付挂牌费"));
  ASSERT_TRUE(driver.Click(dlg, "Tg_Node3_btn2"));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(dlg, "Tg_Node3_lst") == 1; }));
  ASSERT_TRUE(driver.DoubleClickRow(dlg, "Tg_Node3_lst", 0));
  // Waits until the page holds the order number, because the payment is made for that order.
  ASSERT_TRUE(driver.WaitFor([&] { return CTgNode3::GetInstance()->OrderId() == exsim::kSimApprovedApply; }));
  ASSERT_TRUE(driver.Click(dlg, "Tg_Node3_btn1"));
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_EQ(text, "支付挂牌费成功,托管单号:" + std::to_string(exsim::kSimApprovedApply));
  // The payment state of the listed row changes as well, possibly after the box has closed, so it
  // is waited for.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetCellText(dlg, "Tg_Node3_lst", 0, 9) == "已支付"; }));
}

}  // namespace
