// The issue (发行) and custody (托管) pages of the trading panel, driven
// headless against the issue-market store over a fake link.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelPagesFixture.h"
#include "dui/DuiButton.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiDateTime.h"
#include "pages/FxNodes.h"
#include "pages/TgNodes.h"
#include "shell/PlacementAgreement.h"
#include "session/sl/SlCodeTexts.h"

namespace {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;
using pagestest::PanelPagesTest;

// Each test shows a page by its menu name, plays the exchange by passing a protobuf answer with a
// function id to Answer, works the controls through the driver, and reads the requests that left
// with Sent and Last. The helpers build goods, placements, warehouses and custody applications
// whose money fields are integers in hundredths, so a test can follow a number from the answer to
// the grid text. The pages are reached as singletons through GetInstance and share the store, so
// the goods and warehouses have to be answered before a test relies on their names or ids. Grid
// rows follow the order in which a helper adds its records.
class IssuePagesTest : public PanelPagesTest {
 protected:
  // The agreement reader is static to CFxNode2, and one test installs a lambda that captures a
  // local variable by reference. It is cleared here so that a later test cannot call into a stack
  // frame that is gone.
  void TearDown() override {
    CFxNode2::SetAgreementReader(nullptr);
    PanelPagesTest::TearDown();
  }
  // An issue goods at 9.50 with an issue charge.
  static proto::OutSLGoods IssueGoods(const std::string& code, const std::string& name) {
    proto::OutSLGoods g;
    g.set_ssgoodscode(code);
    // Names travel in GBK while the literals here and the texts read from the controls are UTF-8,
    // so the helpers convert what they put into an answer.
    g.set_ssgoodsname(base::Utf8ToGbk(name));
    g.set_imindecimal(2);
    // The price is an integer scaled by the decimals set above: 950 with two decimals is the 9.50
    // that the grid and the form show.
    g.set_iissueprice(950);
    g.set_dbagreeunit(1);
    g.set_chissuechargetype('1');
    g.set_dbuserissuecharge(50);  // 0.5 %, in hundredths
    g.set_dbcanpurchaseamount(100000);
    g.set_dbminpurchase(100);
    g.set_dbmaxpurchase(5000);
    g.set_dbsteppurchase(100);
    g.set_ssissuestarttime("2026-12-15 09:00:00");
    g.set_ssissueendtime("2026-12-20 15:00:00");
    g.set_cissuestatus('5');
    g.set_chgoodtype('1');
    return g;
  }
  // Answers with two goods, which become rows 0 and 1 of the subscription grid. In the filter box
  // they sit at 1 and 2, because 不限 takes the first place.
  void AnswerIssueGoods() {
    proto::OutGetLTGoodsRes res;
    *res.add_outslgoods() = IssueGoods("FX001", "新发一号");
    *res.add_outslgoods() = IssueGoods("FX002", "新发二号");
    Answer(200024, res);
  }
  // Builds an agreement placement whose status depends on the side: 'A' for a sale and 'B' for a
  // purchase. A test that needs another kind or status overwrites the field afterwards.
  static proto::SLPurchaseOrder Placement(int64_t id, proto::E_OrderDirection side, double amount) {
    proto::SLPurchaseOrder p;
    p.set_ipurchaseid(id);
    p.set_ssgoodscode("SL001");
    p.set_iiissueprice(950);
    p.set_ipricefloatnum(2);
    p.set_dbpurchasenum(amount);
    // Funds are amount times the scaled price, so they are in hundredths too: 500 * 950 = 475000,
    // shown as 4750.00.
    p.set_ipurchasefunds(static_cast<int64_t>(amount * 950));
    p.set_edirection(side);
    p.set_cplacetype('2');
    p.set_cstatus(side == proto::E_Order_Sell ? 'A' : 'B');
    return p;
  }
  // Row 0 is the buyer's placement 4001 over 500 and row 1 the seller's 4002 over 300. The
  // confirmation tests pick their side by that row number.
  void AnswerPlaceConfirms() {
    proto::SLOutPlacementQueryRes res;
    *res.add_outpurchaseorder() = Placement(4001, proto::E_Order_Buy, 500);
    *res.add_outpurchaseorder() = Placement(4002, proto::E_Order_Sell, 300);
    Answer(200092, res);
  }
  // The ids 11 and 12 differ from the places in a box, so a request that carried the chosen index
  // instead of the warehouse id would show up as wrong.
  void AnswerWareHouses() {
    proto::SLOutWareHouseRes res;
    for (const auto& [id, name] : {std::pair{11, "一号仓"}, {12, "二号仓"}}) {
      auto* w = res.add_outwarehouse();
      w->set_iwarehouseid(id);
      w->set_sswarehousename(base::Utf8ToGbk(name));
    }
    Answer(200022, res);
  }
  void AnswerCustodyGoods() {
    proto::OutGetLTGoodsRes res;
    for (const char* code : {"SL001", "SL002"}) {
      auto* g = res.add_outslgoods();
      g->set_ssgoodscode(code);
      // The code is wrapped in std::string because comparing two const char pointers would compare
      // addresses and not the text.
      g->set_ssgoodsname(base::Utf8ToGbk(code == std::string("SL001") ? "白银一号" : "白银二号"));
      g->set_chgoodtype('1');
    }
    Answer(200032, res);
  }
  static proto::SLEntrutApplyOrder Apply(int64_t id, const std::string& code, int64_t wareHouse, int status) {
    proto::SLEntrutApplyOrder a;
    a.set_ientrutapplyid(id);
    a.set_ssgoodscode(code);
    a.set_iwarehouse(wareHouse);
    // The applied and the imported amount differ on purpose, 12.25 against 12, so that a test can
    // tell which of the two a column or an edit shows.
    a.set_dbapplyamount(12.25);
    a.set_dbimportamount(12);
    a.set_ilistingfunds(150000);
    a.set_ilatefees(2550);
    // States are passed as character codes, '1' being 49 and '6' being 54, and the enum takes the
    // same numbers.
    a.set_eapplystatus(static_cast<proto::E_EntrustApplyState>(status));
    a.set_ssstartdate("2026-12-01");
    a.set_ssenddate("2027-06-30");
    a.set_sapplytime("2026-12-17 09:00:00");
    a.set_ssauditremarks(base::Utf8ToGbk("资料齐全"));
    a.set_cpaystate(base::Utf8ToGbk("未支付"));
    return a;
  }
  // Sets both ends of a date span. A failed ASSERT leaves this helper but not the calling test,
  // which would go on with the dates the controls had before. A missing control and one of another
  // type both end as a null pointer from the cast.
  void SetDates(const char* begin, const char* end, DuiDate from, DuiDate to) {
    auto* a = dynamic_cast<CDuiDateTime*>(dlg->GetControl(begin));
    auto* b = dynamic_cast<CDuiDateTime*>(dlg->GetControl(end));
    ASSERT_TRUE(a != nullptr && b != nullptr);
    ASSERT_TRUE(a->SetTime(from));
    ASSERT_TRUE(b->SetTime(to));
  }
  // Parses the newest frame sent under the id. The checks are EXPECTs because an ASSERT cannot be
  // used in a function that returns a value. When no frame was sent the caller gets an empty
  // message, so an expectation of 0 or "" would hold there and only the failure recorded here
  // tells the difference.
  template <class Msg>
  Msg Last(int32_t id) {
    Msg msg;
    auto frames = Sent(id);
    EXPECT_FALSE(frames.empty()) << id;
    if (!frames.empty()) {
      EXPECT_TRUE(Body(frames.back(), msg)) << id;
    }
    return msg;
  }
};

// The same string names the menu item and the page's control, which is why one list serves
// ShowPage and GetControl. The 买入 page has to be hidden each time, so showing an issue page must
// also put the trading page away.
TEST_F(IssuePagesTest, EveryIssueAndCustodyItemShowsItsPage) {
  for (const char* item : {"申购", "确认配售", "申购记录", "已成交申购", "配售查询", "托管申请", "托管申请查询", "支付挂牌费"}) {
    ASSERT_TRUE(pages->ShowPage(item)) << item;
    EXPECT_TRUE(dlg->GetControl(item)->GetVisible()) << item;
    EXPECT_FALSE(dlg->GetControl("买入")->GetVisible()) << item;
    EXPECT_EQ(pages->GetPageCode(), 0) << item;
  }
  // Only the placement confirmation asks for its list when shown.
  EXPECT_EQ(Sent(200091).size(), 1u);
}

TEST_F(IssuePagesTest, MaximumSubscriptionAddsTheChargeRateToThePriceShare) {
  const struct { char type; double charge, price, unit, funds, expected; } cases[] = {
      {'2', 0.5, 9.5, 1, 10000, 1000},      // fixed charge per unit: 10000 / (0.5 + 9.5)
      {'1', 0.5, 9.5, 1, 10000, 1047},      // 0.5 %: 10000 / (9.5 * 1.005)
      {'1', 0.5, 9.5, 10, 10000, 104},      // per contract unit of ten
      {'1', 0.5, 0, 1, 10000, 0},           // no issue price
      {'1', 0.5, 9.5, 1, -500, 0},          // funds below zero buy nothing
      {'3', 7, 9.5, 0, 10000, 1052},        // no charge type; a unit of 0 counts as 1
  };
  for (const auto& c : cases) {
    stuSlGoods g;
    g.chIssueChargeType = c.type;
    g.dbUserissueCharge = c.charge;
    g.iIssuePrice = c.price;
    g.dbAgreeUnit = c.unit;
    EXPECT_EQ(CFxNode1::MaxQuantity(g, c.funds), c.expected) << c.type << " " << c.price << " " << c.funds;
  }
}

TEST_F(IssuePagesTest, SubscriptionFillsTheFormSendsTheQuantityAndEmptiesAfterTheAnswer) {
  ASSERT_TRUE(pages->ShowPage("申购"));
  AnswerIssueGoods();
  ASSERT_EQ(driver.GetRowCount(dlg, "Fx_Node1_lst"), 2);
  EXPECT_EQ(driver.GetCellText(dlg, "Fx_Node1_lst", 1, 1), "新发二号");
  EXPECT_EQ(driver.GetCellText(dlg, "Fx_Node1_lst", 1, 2), "9.50");
  EXPECT_EQ(driver.GetCellText(dlg, "Fx_Node1_lst", 1, 3), "100000");
  EXPECT_EQ(driver.GetCellText(dlg, "Fx_Node1_lst", 1, 8), "2026-12-20 15:00:00");
  ASSERT_TRUE(driver.DoubleClickRow(dlg, "Fx_Node1_lst", 0));
  // The form is waited for, since the double click may return before the page has handled it. The
  // edits read after this line are filled by the same step.
  ASSERT_TRUE(driver.WaitFor([&] { return Title("Fx_Node1_edt1") == "新发一号"; }));
  EXPECT_EQ(Title("Fx_Node1_comb1"), "FX001");
  EXPECT_EQ(Title("Fx_Node1_edt2"), "9.50");
  EXPECT_EQ(Title("Fx_Node1_edt3"), "1047");  // 10000 yuan at 9.50 plus 0.5 %

  // Only a whole finite number goes out as typed; anything else goes as 0.
  const struct { const char* typed; double sent; } quantities[] = {{"100", 100}, {"nan", 0}, {"12abc", 0}, {"", 0}};
  // A plain number parser would take "nan" as a number and "12abc" as 12; both have to go out as
  // 0. The page refuses nothing itself: each try sends one more request. The goods code stays
  // FX001 throughout, as sending does not empty the form; the answer does that.
  for (const auto& q : quantities) {
    const size_t before = Sent(200025).size();
    Type("Fx_Node1_edt4", q.typed);
    CFxNode1::GetInstance()->DoSubmit();
    ASSERT_EQ(Sent(200025).size(), before + 1) << q.typed;
    const auto req = Last<proto::SLOutPurchaseReq>(200025);
    EXPECT_EQ(req.ssgoodscode(), "FX001");
    EXPECT_EQ(req.dbpurchasenum(), q.sent) << q.typed;
  }
  Type("Fx_Node1_edt4", "100");
  SavePng("divFxNode1");
  proto::SLOutPurchaseRes res;
  res.mutable_stpurchaseorder()->set_ipurchaseid(3001);
  // The success box opens while the answer is being handled, so the answer runs on a second thread
  // and this one presses the button. The join comes before the titles are read, so that the form
  // has been emptied by then, and it keeps res alive for as long as the thread uses it.
  std::thread answer([&] { Answer(200026, res); });
  std::string text;
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  answer.join();
  EXPECT_EQ(text, "申购申请成功,申购单号:3001");
  // The count covers the whole test, so showing the page, the submits and the answer together may
  // send this request just once.
  EXPECT_EQ(Sent(200044).size(), 1u);
  for (const char* name : {"Fx_Node1_comb1", "Fx_Node1_edt1", "Fx_Node1_edt2", "Fx_Node1_edt3", "Fx_Node1_edt4"})
    EXPECT_EQ(Title(name), "") << name;
}

TEST_F(IssuePagesTest, SubscriptionFilterShowsOneGoodsOrAll) {
  ASSERT_TRUE(pages->ShowPage("申购"));
  AnswerIssueGoods();
  auto* filter = dynamic_cast<CDuiComboBox*>(dlg->GetControl("Fx_Node1_comb2"));
  ASSERT_NE(filter, nullptr);
  // Two goods and the leading 不限 make three items. Index 2 is therefore FX002, and index 0 brings
  // both rows back.
  ASSERT_EQ(filter->GetItemCount(), 3);
  EXPECT_EQ(Title("Fx_Node1_comb2"), "不限");
  filter->SetSelectItem(2);
  ASSERT_TRUE(driver.Click(dlg, "Fx_Node1_btn2"));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(dlg, "Fx_Node1_lst") == 1; }));
  EXPECT_EQ(driver.GetCellText(dlg, "Fx_Node1_lst", 0, 0), "FX002");
  filter->SetSelectItem(0);
  ASSERT_TRUE(driver.Click(dlg, "Fx_Node1_btn2"));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetRowCount(dlg, "Fx_Node1_lst") == 2; }));
}

// Walks the buyer's confirmation through its gates in order: the amount, then the agreement box,
// then the question, then the request. Each gate is met with the earlier ones passed, so the text
// of the box shows which check stopped the click.
TEST_F(IssuePagesTest, BuyersConfirmationIsCheckedAskedAndSentWithTheAmount) {
  ASSERT_TRUE(pages->ShowPage("确认配售"));
  AnswerPlaceConfirms();
  ASSERT_EQ(driver.GetRowCount(dlg, "Fx_Node2_lst"), 2);
  // The placement carries no name and this test answers no goods list, so the name has to come
  // from goods the store already holds.
  EXPECT_EQ(driver.GetCellText(dlg, "Fx_Node2_lst", 0, 1), "白银一号");  // the store's name for the code
  EXPECT_EQ(driver.GetCellText(dlg, "Fx_Node2_lst", 0, 3), "买");
  EXPECT_EQ(driver.GetCellText(dlg, "Fx_Node2_lst", 0, 7), "4750.00");
  EXPECT_EQ(driver.GetCellText(dlg, "Fx_Node2_lst", 0, 11), "待买方确认");
  ASSERT_TRUE(driver.DoubleClickRow(dlg, "Fx_Node2_lst", 0));
  ASSERT_TRUE(driver.WaitFor([&] { return Title("Fx_Node2_edt1") == "4001"; }));
  // The full 500 is offered as the default, and a buyer may lower it, which is why the edit is
  // enabled for this row.
  EXPECT_EQ(Title("Fx_Node2_edt6"), "500");
  EXPECT_FALSE(dlg->GetControl("Fx_Node2_edt6")->GetDisable());

  // Wrong amounts, "nan" among them, are refused before the agreement is looked at.
  for (const char* typed : {"0", "501", "-3", "nan", "inf", "2x"}) {
    Type("Fx_Node2_edt6", typed);
    ASSERT_TRUE(driver.Click(dlg, "Fx_Node2_btn2"));
    std::string text;
    ASSERT_TRUE(AnswerBox(IDOK, &text)) << typed;
    EXPECT_EQ(text, "配售数量错误.") << typed;
  }
  Type("Fx_Node2_edt6", "200");
  ASSERT_TRUE(driver.Click(dlg, "Fx_Node2_btn2"));
  std::string text;
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  EXPECT_EQ(text, "请阅读并同意《协议配售确认书》.");

  // The agreement ticks the box only when the user agreed.
  bool agree = false;
  // The lambda stands in for the agreement dialog and reads agree by reference, so changing the
  // variable changes what the next press of the button is told.
  CFxNode2::SetAgreementReader([&](CDlgBase*) { return agree; });
  auto* agreed = dynamic_cast<CDuiCheckButton*>(dlg->GetControl("Fx_Node2_chk1"));
  ASSERT_NE(agreed, nullptr);
  // OnButton returns 1 because the button is the page's own, whether or not the user agreed. The
  // second call spells the name in capitals, so names have to match without regard to case.
  EXPECT_EQ(CFxNode2::GetInstance()->OnButton("Fx_Node2_btn1"), 1);
  EXPECT_FALSE(agreed->GetCheck());
  agree = true;
  EXPECT_EQ(CFxNode2::GetInstance()->OnButton("FX_NODE2_BTN1"), 1);
  EXPECT_TRUE(agreed->GetCheck());
  SavePng("divFxNode2");

  // The first click is answered with no and the second with yes. Waiting for a count of exactly
  // one then also shows that the no sent nothing.
  ASSERT_TRUE(driver.Click(dlg, "Fx_Node2_btn2"));
  ASSERT_TRUE(AnswerBox(IDNO, &text));
  EXPECT_EQ(text, "您确认同意协议配售单:4001 吗？");
  ASSERT_TRUE(driver.Click(dlg, "Fx_Node2_btn2"));
  ASSERT_TRUE(AnswerBox(IDYES));
  ASSERT_TRUE(driver.WaitFor([&] { return Sent(200089).size() == 1; }));
  const auto req = Last<proto::SLOutBatchConfirmPlaceIntentionReq>(200089);
  ASSERT_EQ(req.confirmplaceintentionreq_size(), 1);
  EXPECT_EQ(req.confirmplaceintentionreq(0).iplaceintentionid(), 4001);
  // A buyer's confirmation goes out as 67, while the seller's test expects 66 for the same button.
  // The amount is the typed 200, not the 500 of the placement.
  EXPECT_EQ(req.confirmplaceintentionreq(0).ioperatortype(), 67);
  EXPECT_EQ(req.confirmplaceintentionreq(0).dbamount(), 200);
}

TEST_F(IssuePagesTest, TheAgreementOpensOverThePageAndTicksTheBoxWhenAgreed) {
  CFxNode2::SetAgreementReader(&ReadPlacementAgreement);
  ASSERT_TRUE(pages->ShowPage("确认配售"));
  auto* agreed = dynamic_cast<CDuiCheckButton*>(dlg->GetControl("Fx_Node2_chk1"));
  ASSERT_NE(agreed, nullptr);
  // Refusing comes first, while the box is still empty, so a tick that appeared at that point
  // would be seen. Starting with the agreement would leave the box ticked and hide it.
  for (const auto& [button, ticked] : {std::pair{"btnrefuse", false}, {"btnagree", true}}) {
    ASSERT_TRUE(driver.Click(dlg, "Fx_Node2_btn1"));
    CDlgBase* agreement = driver.WaitForDialog("dlg_riskprompt");
    ASSERT_NE(agreement, nullptr);
    ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(agreement, "msgbox.text") == "协议配售确认书"; }));
    ASSERT_TRUE(driver.Click(agreement, button));
    // The closed dialog has to be gone before the next turn, or the wait for dlg_riskprompt could
    // find the old one again.
    ASSERT_TRUE(driver.WaitForDialogGone(agreement));
    ASSERT_TRUE(driver.WaitFor([&] { return (agreed->GetCheck() != 0) == ticked; })) << button;
  }
}

TEST_F(IssuePagesTest, SellerConfirmsTheWholeQuantityAndCancelsSkipTheChecks) {
  ASSERT_TRUE(pages->ShowPage("确认配售"));
  AnswerPlaceConfirms();
  ASSERT_TRUE(driver.DoubleClickRow(dlg, "Fx_Node2_lst", 1));
  ASSERT_TRUE(driver.WaitFor([&] { return Title("Fx_Node2_edt1") == "4002"; }));
  EXPECT_TRUE(dlg->GetControl("Fx_Node2_edt6")->GetDisable());
  CFxNode2::GetInstance()->SetText("Fx_Node2_edt6", "12");  // the seller's edit says nothing
  dynamic_cast<CDuiCheckButton*>(dlg->GetControl("Fx_Node2_chk1"))->SetCheck(TRUE);

  const struct { const char* button; int answer; int op; double amount; const char* question; } cases[] = {
      {"Fx_Node2_btn2", IDYES, 66, 300, "您确认同意协议配售单:4002 吗？"},
      {"Fx_Node2_btn3", IDYES, 69, 300, "您确认撤销协议配售单:4002 吗？"},
  };
  for (const auto& c : cases) {
    // Confirmation and cancel share the function id, so the loop counts from the frames already
    // sent and tells the two apart by the operator type, 66 against 69.
    const size_t before = Sent(200089).size();
    if (std::string(c.button) == "Fx_Node2_btn2") CFxNode2::GetInstance()->SetText("Fx_Node2_edt6", "300");
    ASSERT_TRUE(driver.Click(dlg, c.button));
    std::string text;
    ASSERT_TRUE(AnswerBox(c.answer, &text));
    EXPECT_EQ(text, c.question);
    ASSERT_TRUE(driver.WaitFor([&] { return Sent(200089).size() == before + 1; }));
    const auto req = Last<proto::SLOutBatchConfirmPlaceIntentionReq>(200089);
    EXPECT_EQ(req.confirmplaceintentionreq(0).ioperatortype(), c.op);
    EXPECT_EQ(req.confirmplaceintentionreq(0).dbamount(), c.amount);
  }
  // A buyer's cancel with a wrong amount and no agreement still asks; no sends nothing.
  ASSERT_TRUE(driver.DoubleClickRow(dlg, "Fx_Node2_lst", 0));
  ASSERT_TRUE(driver.WaitFor([&] { return Title("Fx_Node2_edt1") == "4001"; }));
  // The box was ticked above for the seller's confirmation and is cleared by hand here, so that
  // the agreement really is missing when the buyer cancels.
  dynamic_cast<CDuiCheckButton*>(dlg->GetControl("Fx_Node2_chk1"))->SetCheck(FALSE);
  // On the confirm button an amount of 0 would bring up the error box. The cancel question
  // appearing at once shows that this button goes past both the amount and the agreement check.
  Type("Fx_Node2_edt6", "0");
  const size_t before = Sent(200089).size();
  ASSERT_TRUE(driver.Click(dlg, "Fx_Node2_btn3"));
  std::string text;
  ASSERT_TRUE(AnswerBox(IDNO, &text));
  EXPECT_EQ(text, "您确认撤销协议配售单:4001 吗？");
  EXPECT_EQ(Sent(200089).size(), before);
}

// Answers a confirmation with the order in a new status. The list shrinks from two rows to one and
// the form is emptied, with the quantity edit disabled again, since no placement is open for
// editing any more.
TEST_F(IssuePagesTest, ConfirmationAnswerRefillsTheListAndEmptiesTheForm) {
  ASSERT_TRUE(pages->ShowPage("确认配售"));
  AnswerPlaceConfirms();
  ASSERT_TRUE(driver.DoubleClickRow(dlg, "Fx_Node2_lst", 0));
  ASSERT_TRUE(driver.WaitFor([&] { return Title("Fx_Node2_edt1") == "4001"; }));
  proto::SLOutConfirmPlaceIntentionRes res;
  auto done = Placement(4001, proto::E_Order_Buy, 500);
  done.set_cstatus('G');
  *res.add_outpurchaseorder() = done;
  Answer(200090, res);
  EXPECT_EQ(driver.GetRowCount(dlg, "Fx_Node2_lst"), 1);
  EXPECT_EQ(Title("Fx_Node2_edt1"), "");
  EXPECT_TRUE(dlg->GetControl("Fx_Node2_edt6")->GetDisable());
  EXPECT_EQ(CFxNode2::GetInstance()->Selected(), 4001);  // kept, but gone from the map: the buttons do nothing
  const size_t before = Sent(200089).size();
  // The selected id outlives the order, so submitting has to look it up and stop when it is not
  // found. Sending by the id alone would confirm an order that is already settled.
  CFxNode2::GetInstance()->SubmitPlacement(false);
  EXPECT_EQ(Sent(200089).size(), before);
}

// Covers both modes of a record page. The current mode sends 200029 without dates and keeps the
// date controls disabled; the second radio button enables them, and the query then goes out under
// an id of its own with both dates.
TEST_F(IssuePagesTest, RecordQueriesSendCurrentOrTheSpanAndRefuseAReversedSpan) {
  ASSERT_TRUE(pages->ShowPage("申购记录"));
  EXPECT_TRUE(dlg->GetControl("Fx_Node3_nw1")->GetDisable());
  ASSERT_TRUE(driver.Click(dlg, "Fx_Node3_btn1"));
  ASSERT_TRUE(driver.WaitFor([&] { return Sent(200029).size() == 1; }));
  EXPECT_FALSE(Last<proto::SLOutPurchaseQueryReq>(200029).has_ssbegindate());
  ASSERT_TRUE(driver.Click(dlg, "Fx_Node3_rbtn2"));
  ASSERT_TRUE(driver.WaitFor([&] { return !dlg->GetControl("Fx_Node3_nw1")->GetDisable(); }));
  EXPECT_FALSE(dlg->GetControl("Fx_Node3_nw2")->GetDisable());

  const struct { const char* page; const char* item; const char* button; int id; } pagesUnderTest[] = {
      {"Fx_Node3", "申购记录", "Fx_Node3_btn1", 500005},
      {"Fx_Node4", "已成交申购", "Fx_Node4_btn1", 500003},
  };
  // Three spans are tried on both pages: one reversed by a day, one over the turn of the year and
  // one of a single day. From 2025-12-31 to 2026-01-01 the month falls from 12 to 1, so comparing
  // the months without the year first would refuse a valid span.
  for (const auto& p : pagesUnderTest) {
    ASSERT_TRUE(pages->ShowPage(p.item));
    const std::string nw1 = std::string(p.page) + "_nw1", nw2 = std::string(p.page) + "_nw2";
    SetDates(nw1.c_str(), nw2.c_str(), {2026, 12, 2}, {2026, 12, 1});
    ASSERT_TRUE(driver.Click(dlg, p.button));
    std::string text;
    ASSERT_TRUE(AnswerBox(IDOK, &text)) << p.page;
    EXPECT_EQ(text, "开始日期必须小于等于结束日期.");
    // The refused click must leave the count at zero, because the waits below count this id from
    // one.
    EXPECT_TRUE(Sent(p.id).empty()) << p.page;
    // The same day is a span; a later month of an earlier year is not later.
    SetDates(nw1.c_str(), nw2.c_str(), {2025, 12, 31}, {2026, 1, 1});
    ASSERT_TRUE(driver.Click(dlg, p.button));
    ASSERT_TRUE(driver.WaitFor([&] { return Sent(p.id).size() == 1; })) << p.page;
    SetDates(nw1.c_str(), nw2.c_str(), {2026, 12, 1}, {2026, 12, 1});
    ASSERT_TRUE(driver.Click(dlg, p.button));
    ASSERT_TRUE(driver.WaitFor([&] { return Sent(p.id).size() == 2; })) << p.page;
    const auto req = Last<proto::SLOutPurchaseQueryReq>(p.id);
    EXPECT_EQ(req.ssbegindate(), "2026-12-01");
    EXPECT_EQ(req.ssenddate(), "2026-12-01");
  }
  SavePng("divFxNode4");
}

// Two records differ in id and goods code alone, and neither carries a name. Whatever differs
// between their rows therefore comes from the store knowing SL001 and not ZZ999.
TEST_F(IssuePagesTest, RecordRowsTakeNameAndDecimalsFromTheStoreOnlyWithoutAName) {
  proto::SLOutPurchaseQueryRes res;
  auto* known = res.add_outpurchaseorder();
  known->set_ipurchaseid(3001);
  known->set_ssgoodscode("SL001");
  // 9500 with three decimals is 9.5. The value is scaled by the record's decimals and then printed
  // with the goods' two as 9.50, or with the record's three as 9.500 when the goods is unknown.
  known->set_iiissueprice(9500);
  known->set_ipricefloatnum(3);
  known->set_dbpurchasenum(100);
  known->set_ipurchasefunds(95000);
  known->set_ipreissueservicecharge(475);
  known->set_dbballotnum(40);
  known->set_cstatus('1');
  auto* unknown = res.add_outpurchaseorder();
  *unknown = *known;
  unknown->set_ipurchaseid(3002);
  unknown->set_ssgoodscode("ZZ999");
  // The answer arrives before the page is shown, and the rows have to be there all the same.
  Answer(200030, res);
  const std::string grid = "Fx_Node3_lst";
  ASSERT_EQ(driver.GetRowCount(dlg, grid), 2);
  EXPECT_EQ(driver.GetCellText(dlg, grid, 0, 2), "白银一号");
  EXPECT_EQ(driver.GetCellText(dlg, grid, 0, 3), "9.50");   // the goods' two decimals
  // 95000 and 475 add up to 95475 hundredths. The next amount checked is the 40 drawn at 9.50,
  // which makes 380.00.
  EXPECT_EQ(driver.GetCellText(dlg, grid, 0, 5), "954.75");  // funds and the withheld charge
  EXPECT_EQ(driver.GetCellText(dlg, grid, 0, 7), "380.00");
  EXPECT_EQ(driver.GetCellText(dlg, grid, 0, 8), "未成交");
  EXPECT_EQ(driver.GetCellText(dlg, grid, 1, 2), "");
  EXPECT_EQ(driver.GetCellText(dlg, grid, 1, 3), "9.500");  // the record's own three
  ASSERT_TRUE(pages->ShowPage("申购记录"));
  SavePng("divFxNode3");

  // The row menu cancels the subscription after the question.
  ASSERT_TRUE(driver.RightClick(dlg, grid, 1));
  // The right click has to have chosen the row before the menu item is pressed, as the cancel
  // takes its order number from that selection. The menu click is retried until the menu is open.
  ASSERT_TRUE(driver.WaitFor([&] { return pages->SelectedPurchase() == 3002; }));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.ClickMenuItem("item_Fxchd"); }));
  std::string question;
  ASSERT_TRUE(AnswerBox(IDYES, &question));
  EXPECT_EQ(question, "你确认撤销申购吗?\n\r单号：3002");
  ASSERT_TRUE(driver.WaitFor([&] { return Sent(200027).size() == 1; }));
  EXPECT_EQ(Last<proto::SLOutPurchaseCancelReq>(200027).ipurchaseid(), 3002);
}

// The current query and the query for a span use different ids, 200057 and 500001, and the answer
// to the second fills the same grid.
TEST_F(IssuePagesTest, PlacementQueryShowsBothStatusesOnlyForAgreements) {
  ASSERT_TRUE(pages->ShowPage("配售查询"));
  ASSERT_TRUE(driver.Click(dlg, "Fx_Node5_btn1"));
  ASSERT_TRUE(driver.WaitFor([&] { return Sent(200057).size() == 1; }));
  ASSERT_TRUE(driver.Click(dlg, "Fx_Node5_rbtn2"));
  SetDates("Fx_Node5_nw1", "Fx_Node5_nw2", {2026, 12, 17}, {2026, 12, 17});
  ASSERT_TRUE(driver.Click(dlg, "Fx_Node5_btn1"));
  ASSERT_TRUE(driver.WaitFor([&] { return Sent(500001).size() == 1; }));
  EXPECT_EQ(Last<proto::SLOutPlacementQueryReq>(500001).ssbegindate(), "2026-12-17");

  proto::SLOutPlacementQueryRes res;
  auto directed = Placement(4000, proto::E_Order_Buy, 200);
  // Placement builds agreements of type '2', so this one is turned into type '1' by hand. Such a
  // row has no agreement status and prints "---" in column 14, while its own status goes to column
  // 15.
  directed.set_cplacetype('1');
  directed.set_cstatus('2');
  auto agreement = Placement(4001, proto::E_Order_Sell, 300);
  agreement.set_cplaceintentionstatus('C');
  *res.add_outpurchaseorder() = directed;
  *res.add_outpurchaseorder() = agreement;
  Answer(500002, res);
  const std::string grid = "Fx_Node5_lst";
  ASSERT_EQ(driver.GetRowCount(dlg, grid), 2);
  EXPECT_EQ(driver.GetCellText(dlg, grid, 0, 3), "定向配售");
  EXPECT_EQ(driver.GetCellText(dlg, grid, 0, 14), "---");
  EXPECT_EQ(driver.GetCellText(dlg, grid, 0, 15), "配售成功");
  EXPECT_EQ(driver.GetCellText(dlg, grid, 1, 3), "协议配售");
  EXPECT_EQ(driver.GetCellText(dlg, grid, 1, 4), "卖");
  EXPECT_EQ(driver.GetCellText(dlg, grid, 1, 14), "待卖方确认");
  EXPECT_EQ(driver.GetCellText(dlg, grid, 1, 15), "买方已确认");
  SavePng("divFxNode5");
}

// Follows an application from the plan list to the request: the goods box filters the plans, a
// double click copies a plan into the form, and the submit reads the form's texts back. What the
// form shows is thus also what the request is built from.
TEST_F(IssuePagesTest, CustodyApplicationSendsThePlansDatesWareHouseAndAmount) {
  ASSERT_TRUE(pages->ShowPage("托管申请"));
  AnswerCustodyGoods();
  AnswerWareHouses();
  auto* filter = dynamic_cast<CDuiComboBox*>(dlg->GetControl("Tg_Node1_comb4"));
  ASSERT_NE(filter, nullptr);
  ASSERT_EQ(filter->GetItemCount(), 3);
  DuiComboItem item;
  ASSERT_TRUE(filter->GetItem(1, item));
  EXPECT_EQ(item.name, "SL001[白银一号]");
  ASSERT_TRUE(driver.Click(dlg, "Tg_Node1_btn2"));
  ASSERT_TRUE(driver.WaitFor([&] { return Sent(200001).size() == 1; }));
  EXPECT_EQ(Last<proto::SLOutEntrutPlanReq>(200001).ssgoodscode(), "");

  proto::SLOutEntrutPlanRes plans;
  for (const char* code : {"SL002", "ZZ999"}) {
    auto* p = plans.add_outentrutplan();
    // The letter's character code serves as plan id, 83 for SL002 and 90 for ZZ999, which keeps
    // the two plans apart.
    p->set_iplanid(code[0]);
    p->set_ssgoodscode(code);
    p->set_ssbegindate("2026-12-01");
    p->set_ssenddate("2027-06-30");
  }
  Answer(200002, plans);
  ASSERT_EQ(driver.GetRowCount(dlg, "Tg_Node1_lst"), 1);  // no row for a goods the store does not know
  ASSERT_TRUE(driver.DoubleClickRow(dlg, "Tg_Node1_lst", 0));
  // Both dates share one edit, joined by a slash, and the submit splits them there again. Changing
  // the separator on one side alone would lose the dates in the request.
  ASSERT_TRUE(driver.WaitFor([&] { return Title("Tg_Node1_edt4") == "2026-12-01/2027-06-30"; }));
  EXPECT_EQ(Title("Tg_Node1_edt5"), "SL002");
  EXPECT_EQ(Title("Tg_Node1_edt1"), "白银二号");
  // This box has no 不限 entry, so index 1 is the second warehouse and the request carries its id
  // 12.
  ASSERT_TRUE(driver.Select(dlg, "Tg_Node1_comb3", 1));
  Type("Tg_Node1_edt3", "1000");
  Type("Tg_Node1_edt2", "首批");
  SavePng("divTgNode1");
  ASSERT_TRUE(driver.Click(dlg, "Tg_Node1_btn1"));
  ASSERT_TRUE(driver.WaitFor([&] { return Sent(200003).size() == 1; }));
  auto req = Last<proto::SLOutEntrutApplyReq>(200003);
  EXPECT_EQ(req.iuid(), 8001);
  EXPECT_EQ(req.ssbegindate(), "2026-12-01");
  EXPECT_EQ(req.ssenddate(), "2027-06-30");
  EXPECT_EQ(req.ssgoodscode(), "SL002");
  EXPECT_EQ(req.ssremarks(), base::Utf8ToGbk("首批"));
  EXPECT_EQ(req.iwarehouse(), 12);
  EXPECT_EQ(req.dbapplyamount(), 1000);

  // A period without a "/" after its first character, a warehouse text no
  // warehouse has and an amount that is no number.
  CTgNode1* page = CTgNode1::GetInstance();
  for (const char* period : {"/2027-06-30", "2026-12-01"}) {
    page->SetText("Tg_Node1_edt4", period);
    page->SetText("Tg_Node1_comb3", "三号仓");
    page->SetText("Tg_Node1_edt3", "nan");
    // The request still goes out, with the unreadable fields left unset and the amount as 0. If
    // nothing were sent, Last would return the earlier request with its dates, and the first check
    // would fail.
    page->DoSubmit();
    req = Last<proto::SLOutEntrutApplyReq>(200003);
    EXPECT_FALSE(req.has_ssbegindate()) << period;
    EXPECT_FALSE(req.has_ssenddate()) << period;
    EXPECT_FALSE(req.has_iwarehouse()) << period;
    EXPECT_EQ(req.dbapplyamount(), 0) << period;
  }

  proto::SLOutEntrutApplyRes res;
  res.set_ientrustapplyid(6001);
  // As with the subscription, the box opens during the answer, so a second thread delivers it
  // while this one presses the button.
  std::thread answer([&] { Answer(200004, res); });
  std::string text;
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  answer.join();
  EXPECT_EQ(text, "托管申请成功,托管单号:6001");
  for (const char* name : {"Tg_Node1_edt1", "Tg_Node1_edt2", "Tg_Node1_edt3", "Tg_Node1_edt4", "Tg_Node1_edt5"})
    EXPECT_EQ(Title(name), "") << name;
}

// The box holds the numbers 0 to 10 as text, and a number from 1 to 10 becomes a character code by
// adding 48: 6 gives 54 and 10 gives 58, one past '9'. Text outside that range or without a number
// gives 0, which means no filter. The items are there without any answer from the exchange.
TEST_F(IssuePagesTest, AuditStateFilterOffersTenStatesAndSetsOnlyThoseValues) {
  const struct { const char* value; int state; } cases[] = {
      {"0", 0}, {"1", 49}, {"6", 54}, {"10", 58}, {"11", 0}, {"-1", 0}, {"", 0}, {"x", 0}};
  for (const auto& c : cases) EXPECT_EQ(CTgNode2::AuditStateOf(c.value), c.state) << c.value;
  auto* states = dynamic_cast<CDuiComboBox*>(dlg->GetControl("Tg_Node2_Comb3"));
  ASSERT_NE(states, nullptr);
  ASSERT_EQ(states->GetItemCount(), 11);
  for (int i = 0; i < 11; ++i) {
    DuiComboItem item;
    ASSERT_TRUE(states->GetItem(i, item));
    EXPECT_EQ(item.value, std::to_string(i));
    EXPECT_EQ(item.name, i == 0 ? "不限" : GetAuditStatusText('0' + i)) << i;
  }
}

// A filter on 不限 leaves its field out of the request instead of sending an empty value, which the
// has_ checks tell apart. The user and the dates go out in any case, and unlike the record pages
// this one does not check the order of the dates.
TEST_F(IssuePagesTest, CustodyQueryOnEveryUnlimitedFilterSendsTheUserAndTheDates) {
  ASSERT_TRUE(pages->ShowPage("托管申请查询"));
  AnswerCustodyGoods();
  AnswerWareHouses();
  EXPECT_EQ(Title("Tg_Node2_Comb1"), "不限");
  EXPECT_EQ(Title("Tg_Node2_Comb2"), "不限");
  EXPECT_EQ(Title("Tg_Node2_Comb3"), "不限");
  SetDates("Tg_Node2_nw1", "Tg_Node2_nw2", {2026, 12, 20}, {2026, 12, 1});  // sent as chosen
  ASSERT_TRUE(driver.Click(dlg, "Tg_Node2_btn1"));
  ASSERT_TRUE(driver.WaitFor([&] { return Sent(200007).size() == 1; }));
  auto req = Last<proto::SLOutEntrutApplyQueryReq>(200007);
  EXPECT_EQ(req.iuid(), 8001);
  EXPECT_EQ(req.ssbegindate(), "2026-12-20");
  EXPECT_EQ(req.ssenddate(), "2026-12-01");
  EXPECT_FALSE(req.has_ssgoodscode());
  EXPECT_FALSE(req.has_iwarehouse());
  EXPECT_FALSE(req.has_eapplystatus());

  // 不限 takes index 0 in these boxes, so 2 is the second goods, 1 the first warehouse with id 11,
  // and 6 the state 54.
  ASSERT_TRUE(driver.Select(dlg, "Tg_Node2_Comb1", 2));
  ASSERT_TRUE(driver.Select(dlg, "Tg_Node2_Comb2", 1));
  ASSERT_TRUE(driver.Select(dlg, "Tg_Node2_Comb3", 6));
  ASSERT_TRUE(driver.Click(dlg, "Tg_Node2_btn1"));
  ASSERT_TRUE(driver.WaitFor([&] { return Sent(200007).size() == 2; }));
  req = Last<proto::SLOutEntrutApplyQueryReq>(200007);
  EXPECT_EQ(req.ssgoodscode(), "SL002");
  EXPECT_EQ(req.iwarehouse(), 11);
  EXPECT_EQ(req.eapplystatus(), 54);

  proto::SLOutEntrutApplyQueryRes res;
  *res.add_outentrutapplyorder() = Apply(6001, "SL001", 11, '1');
  *res.add_outentrutapplyorder() = Apply(6002, "SL002", 99, '6');
  Answer(200008, res);
  const std::string grid = "Tg_Node2_lst";
  ASSERT_EQ(driver.GetRowCount(dlg, grid), 2);
  EXPECT_EQ(driver.GetCellText(dlg, grid, 0, 2), "白银一号");
  EXPECT_EQ(driver.GetCellText(dlg, grid, 0, 3), "一号仓");
  EXPECT_EQ(driver.GetCellText(dlg, grid, 1, 3), "99");  // a warehouse the store does not know
  EXPECT_EQ(driver.GetCellText(dlg, grid, 0, 4), "12.25");
  EXPECT_EQ(driver.GetCellText(dlg, grid, 0, 6), "2026-12-01-2027-06-30");
  // Listing funds of 150000 hundredths. The period two columns earlier is joined with a hyphen
  // here, not with the slash of the application form.
  EXPECT_EQ(driver.GetCellText(dlg, grid, 0, 7), "1500.00");
  EXPECT_EQ(driver.GetCellText(dlg, grid, 0, 9), "申请");
  EXPECT_EQ(driver.GetCellText(dlg, grid, 1, 9), "终审通过");
  EXPECT_EQ(driver.GetCellText(dlg, grid, 0, 12), "资料齐全");
  SavePng("divTgNode2");

  ASSERT_TRUE(driver.RightClick(dlg, grid, 0));
  // The cancel takes its number from the panel's selected custody order, so the test waits for the
  // right click to set it before using the menu.
  ASSERT_TRUE(driver.WaitFor([&] { return pages->SelectedCustody() == 6001; }));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.ClickMenuItem("item_Tgchd"); }));
  std::string question;
  ASSERT_TRUE(AnswerBox(IDYES, &question));
  EXPECT_EQ(question, "你确认撤销托管申请吗?\n\r单号：6001");
  ASSERT_TRUE(driver.WaitFor([&] { return Sent(200005).size() == 1; }));
  EXPECT_EQ(Last<proto::SLOutEntrutApplyCancelReq>(200005).ientrustapplyid(), 6001);
}

TEST_F(IssuePagesTest, ListingFeePaymentPaysTheChosenOrderAndReportsIt) {
  ASSERT_TRUE(pages->ShowPage("支付挂牌费"));
  AnswerCustodyGoods();
  CTgNode3* page = CTgNode3::GetInstance();
  page->DoSubmit();  // nothing chosen yet: the exchange judges order 0
  EXPECT_EQ(Last<proto::SLOutPayLisingChargeReq>(200011).iorderid(), 0);

  proto::SLOutEntrutApplyQueryRes res;
  *res.add_outentrutapplyorder() = Apply(6000, "SL001", 11, '6');
  Answer(200016, res);
  const std::string grid = "Tg_Node3_lst";
  ASSERT_EQ(driver.GetRowCount(dlg, grid), 1);
  // The grid shows the imported amount of 12, while the form filled from the same order shows the
  // applied 12.25.
  EXPECT_EQ(driver.GetCellText(dlg, grid, 0, 4), "12");
  EXPECT_EQ(driver.GetCellText(dlg, grid, 0, 6), "1500.00");
  EXPECT_EQ(driver.GetCellText(dlg, grid, 0, 7), "25.50");
  EXPECT_EQ(driver.GetCellText(dlg, grid, 0, 9), "未支付");
  ASSERT_TRUE(driver.DoubleClickRow(dlg, grid, 0));
  ASSERT_TRUE(driver.WaitFor([&] { return page->OrderId() == 6000; }));
  EXPECT_EQ(Title("Tg_Node3_edt2"), "12.25");
  EXPECT_EQ(Title("Tg_Node3_edt4"), "25.50");
  EXPECT_EQ(Title("Tg_Node3_edt1"), "白银一号");
  SavePng("divTgNode3");
  ASSERT_TRUE(driver.Click(dlg, "Tg_Node3_btn1"));
  // The count is two because the submit with order 0 at the start was sent under the same id.
  ASSERT_TRUE(driver.WaitFor([&] { return Sent(200011).size() == 2; }));
  const auto pay = Last<proto::SLOutPayLisingChargeReq>(200011);
  EXPECT_EQ(pay.iorderid(), 6000);
  EXPECT_EQ(pay.iuid(), 8001);

  proto::SLOutPayLisingChargeRes paid;
  *paid.mutable_storder() = Apply(6000, "SL001", 11, '7');
  std::thread answer([&] { Answer(200012, paid); });
  std::string text;
  ASSERT_TRUE(AnswerBox(IDOK, &text));
  answer.join();
  EXPECT_EQ(text, "支付挂牌费成功,托管单号:6000");

  // The goods box narrows the query; the account refresh asks for every goods.
  ASSERT_TRUE(driver.Select(dlg, "Tg_Node3_comb2", 1));
  ASSERT_TRUE(driver.Click(dlg, "Tg_Node3_btn2"));
  ASSERT_TRUE(driver.WaitFor([&] { return Sent(200015).size() == 1; }));
  EXPECT_EQ(Last<proto::SLOutUnpayEntrutOrderQueryReq>(200015).ssgoodscode(), "SL001");
  // The box still stands on SL001 from the selection above, so the empty code shows that this path
  // does not read it.
  pages->DoQuery("CTgNode3");
  EXPECT_EQ(Last<proto::SLOutUnpayEntrutOrderQueryReq>(200015).ssgoodscode(), "");
  // A row whose order the store no longer holds changes nothing.
  stuEntrustApply gone;
  gone.iEntrutApplyId = 7777;
  // The row is put into the grid directly, so it has an id the store cannot resolve. The click
  // looks the order up, finds none and returns 0, and the form and the payable order stay at 6000.
  ASSERT_EQ(page->FillList(gone, 0), 1);
  EXPECT_EQ(page->OnListClick(0), 0);
  EXPECT_EQ(Title("Tg_Node3_edt2"), "12.25");
  EXPECT_EQ(page->OrderId(), 6000);
}

}  // namespace
