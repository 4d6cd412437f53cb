// The delivery pages of the trading panel, bound into a host window of the
// test's own and driven headless against the issue-market store, whose trade
// frames a fake link records and whose answers the test hands in.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "PanelPagesFixture.h"
#include "base/Gbk.h"
#include "dui/DuiButton.h"
#include "dui/DuiComboBox.h"
#include "dui/DuiDateTime.h"
#include "dui/DuiGridCtrl.h"
#include "pages/JsNodes.h"
#include "qx_tradeserver_out_struct_sl.pb.h"

namespace {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;
using pagestest::kDeliveryTree;
using pagestest::PanelPagesTest;

// Drives the delivery pages from both ends: a test hands an answer to the store, ticks the pages
// with OnPageTimer, types and clicks through the driver, then reads texts, grid cells and the
// recorded trade frames. Bill holds what varies between bills, and AnswerBills turns a list of
// them into one answer; a single 200084 answer feeds the lists of all four pages, each picking its
// own statuses. SetUp leaves the application page open, so a test working on another page shows
// that one first. Values are read straight after an answer or a tick, but waited for after a
// click.
struct Bill {
  int64_t id;
  char status;
  int64_t pieces = 3;
  const char* apply = "2026-12-01";
  int64_t charge = 0;  // every charge, hundredths
};

class DeliveryPagesTest : public PanelPagesTest {
 protected:
  DeliveryPagesTest() : PanelPagesTest(kDeliveryTree) {}

  void SetUp() override {
    // A fatal assertion in the base set-up only leaves that function. The macro stops this one
    // too, before ShowPage is called on pages that may not exist.
    ASSERT_NO_FATAL_FAILURE(PanelPagesTest::SetUp());
    ASSERT_TRUE(pages->ShowPage("提货申请"));
  }
  // The goods differ in units per piece, 1000 against 25, and in the unit's name. The bills below
  // are all of SL001; SL002 serves as the other known code, without a holding.
  void PrepareStore() override {
    AddGoods("SL001", "白银一号", 1000, "件");
    AddGoods("SL002", "白银二号", 25, "箱");
  }

  // perPiece is what one piece is worth in quantity: with 1000, three pieces come to 3000. Texts
  // are converted to GBK here because the literals are UTF-8 and the pages are expected to show
  // them converted back.
  void AddGoods(const std::string& code, const std::string& name, double perPiece, const std::string& unit) {
    proto::OutSLGoods g;
    g.set_ssgoodscode(code);
    g.set_ssgoodsname(base::Utf8ToGbk(name));
    g.set_imindecimal(2);
    g.set_dbagreeunit(1);
    g.set_cissuestatus('5');
    g.set_chgoodtype('1');
    g.set_dbdelitradeconversion(perPiece);
    g.set_ssdeliveryunit(base::Utf8ToGbk(unit));
    store.AddGoods(g);
  }
  // The id is a parameter because the current list (200084) and the history (500018) arrive in the
  // same message type.
  void AnswerBills(int32_t id, const std::vector<Bill>& bills) {
    proto::SLOutQueryDeliveryRes res;
    res.set_iuid(8001);
    for (const Bill& b : bills) {
      auto* row = res.add_sloutdelivery();
      row->set_ideliveryid(b.id);
      row->set_szgoodscode("SL001");
      // Deliberately not the name in the store: the grids are expected to show 白银一号, so a page
      // that copied the name out of the answer would fail.
      row->set_szgoodsname(base::Utf8ToGbk("服务端名称"));
      row->set_szwarehousename(base::Utf8ToGbk("上海一号库"));
      row->set_ideliverypiece(b.pieces);
      // Follows SL001's 1000 per piece. The cast comes before the product, and 5 000 000 000
      // pieces give 5 000 000 000 000, which a double holds exactly.
      row->set_dbdeliveryamount(static_cast<double>(b.pieces) * 1000);
      row->set_chdeliverystatus(b.status);
      row->set_szapplydate(b.apply);
      row->set_szexpireddate("2026-12-20");
      // One charge goes into all five fields, so a column that adds two of them shows twice the
      // amount: 150 reads 3.00 there and 1.50 in a column of one.
      row->set_iregistercharge(b.charge);
      row->set_icancelcharge(b.charge);
      row->set_iinsurancecharge(b.charge);
      row->set_itrustcharge(b.charge);
      row->set_iwarehorsecharge(b.charge);
    }
    // Answer also fills the required fields left unset here, so a row needs only the fields the
    // pages are tested on.
    Answer(id, res);
  }
};

}  // namespace

// A control missing from a layout is skipped silently, so the layouts are
// checked for every control the pages register.
TEST_F(DeliveryPagesTest, TheLayoutsHoldEveryControlThePagesUse) {
  // Spelled out as literals instead of taken from the page classes, so a rename in either the
  // layout or this list fails with the control's name.
  const std::vector<std::string> names = {
      "Js_n1_d3_lst",   "Js_n1_d1_comb1", "Js_n1_d1_comb2", "Js_n1_d2_comb1", "Js_n1_d1_edt1", "Js_n1_d1_edt2",
      "Js_n1_d1_edt3",  "Js_n1_d1_t8",    "Js_n1_d1_nw1",   "Js_n1_d1_btn1",  "Js_n1_d2_btn1", "Js_n2_d2_lst",
      "Js_n2_d1_comb1", "Js_n2_d1_edt1",  "Js_n3_d2_lst",   "Js_n3_d1_comb1", "Js_n3_d1_edt1", "Js_n4_d2_lst",
      "Js_n4_d1_btn1",  "Js_n4_d1_comb1", "Js_n4_d1_edt1",  "Js_n4_d1_rbtn1", "Js_n4_d1_rbtn2", "Js_n4_d1_nw1",
      "Js_n4_d1_nw2"};
  for (const std::string& name : names) EXPECT_NE(dlg->GetControl(name), nullptr) << name;
  // The cast gives null for a missing control as well as for one of another class, so one check
  // covers both.
  for (const char* picker : {"Js_n1_d1_nw1", "Js_n4_d1_nw1", "Js_n4_d1_nw2"})
    EXPECT_NE(dynamic_cast<CDuiDateTime*>(dlg->GetControl(picker)), nullptr) << picker;
  // The grids' columns: ten on the application page, a button column on the
  // print and cancel pages, four charges on the query page.
  const std::pair<const char*, int> columns[] = {
      {"Js_n1_d3_lst", 10}, {"Js_n2_d2_lst", 11}, {"Js_n3_d2_lst", 11}, {"Js_n4_d2_lst", 14}};
  for (const auto& [grid, count] : columns) {
    auto* g = dynamic_cast<CDuiGridCtrl*>(dlg->GetControl(grid));
    // Fatal because the next line dereferences the grid; the grids after it are then not checked.
    ASSERT_NE(g, nullptr) << grid;
    EXPECT_EQ(g->GetColumnCount(), count) << grid;
  }
}

TEST_F(DeliveryPagesTest, AKnownCodeFillsTheFormAndThePiecesGiveTheQuantity) {
  // The holding covers SL001 alone. That makes the three outcomes of the deliverable field
  // distinct: 7000 for SL001, 0 for SL002, which is known but not held, and --- for a code the
  // store does not know.
  proto::SLOutGetUserHoldDetailRes holds;
  holds.set_iuid(8001);
  auto* hold = holds.add_sloutholddetails();
  hold->set_szgoodscode("SL001");
  hold->set_dballowsellamount(7000);
  Answer(200054, holds);
  proto::SLOutWareHouseRes houses;
  // Only the first element names std::pair; the list's element type is deduced from it, and the
  // second pair of braces converts to that type.
  for (auto [id, name] : {std::pair{11, "上海一号库"}, {12, "天津二号库"}}) {
    auto* w = houses.add_outwarehouse();
    w->set_iwarehouseid(id);
    w->set_sswarehousename(base::Utf8ToGbk(name));
  }
  Answer(200022, houses);
  auto* box = dynamic_cast<CDuiComboBox*>(dlg->GetControl(CJsNode1::kWareHouseBox));
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->GetItemCount(), 2);  // the skin's "不限" went with the refill
  DuiComboItem item;
  // Items count from 0, so this is the second warehouse. Its value is the warehouse id as text,
  // kept apart from the name shown.
  ASSERT_TRUE(box->GetItem(1, item));
  EXPECT_EQ(item.name, "天津二号库");
  EXPECT_EQ(item.value, "12");

  // Typed in lower case to show that the lookup ignores case. The results are read after a tick,
  // which is when the form follows the code box.
  Type(CJsNode1::kCodeBox, "sl001");
  pages->OnPageTimer(true);
  EXPECT_EQ(Title(CJsNode1::kNameEdit), "白银一号");
  EXPECT_EQ(Title(CJsNode1::kDeliverable), "7000");
  EXPECT_EQ(box->GetSelectItem(), -1);  // value "0" is gone with "不限"
  // The tick for the new code left no warehouse selected, so the choice is made after it.
  ASSERT_TRUE(driver.Select(dlg, CJsNode1::kWareHouseBox, 0));
  Type(CJsNode1::kPiecesEdit, "3");
  pages->OnPageTimer(true);
  // 3 pieces times SL001's 1000 per piece.
  EXPECT_EQ(Title(CJsNode1::kAmountEdit), "3000");
  EXPECT_EQ(Title(CJsNode1::kCodeBox), "sl001");  // the box keeps what was typed
  SavePng("divJsNode1");

  // Another code empties pieces and quantity; an unknown one the whole form.
  Type(CJsNode1::kCodeBox, "SL002");
  pages->OnPageTimer(true);
  EXPECT_EQ(Title(CJsNode1::kNameEdit), "白银二号");
  // Pieces typed for the former goods would give a wrong quantity under another conversion: 3
  // pieces are 3000 of SL001 but 75 of SL002.
  EXPECT_EQ(Title(CJsNode1::kPiecesEdit), "");
  EXPECT_EQ(Title(CJsNode1::kDeliverable), "0");
  Type(CJsNode1::kCodeBox, "XX9");
  pages->OnPageTimer(true);
  EXPECT_EQ(Title(CJsNode1::kNameEdit), "");
  EXPECT_EQ(Title(CJsNode1::kDeliverable), "---");
}

TEST_F(DeliveryPagesTest, RegistrationAsksThenSendsTheFormAndTheDateGoesBackToToday) {
  proto::SLOutWareHouseRes houses;
  auto* w = houses.add_outwarehouse();
  // Larger than 32 bits can hold: cut to 32 bits it would arrive as 705032705, so the comparison
  // below proves the id travels whole.
  w->set_iwarehouseid(5000000001LL);
  w->set_sswarehousename(base::Utf8ToGbk("上海一号库"));
  Answer(200022, houses);
  Type(CJsNode1::kCodeBox, "SL001");
  // The tick has to come before the warehouse and the pieces, since taking up a new code clears
  // the pieces and leaves the warehouse unselected.
  pages->OnPageTimer(true);
  ASSERT_TRUE(driver.Select(dlg, CJsNode1::kWareHouseBox, 0));
  Type(CJsNode1::kPiecesEdit, "3");
  // A date that differs from today, so that both its way into the request and the later return to
  // today can be seen.
  ASSERT_TRUE(driver.SetDate(dlg, CJsNode1::kDatePicker, "2030-01-15"));

  std::string question;
  ClickAndAnswer(CJsNode1::kSubmit, IDNO, &question);
  EXPECT_EQ(question, "确定要注册提货单吗？");
  // A no must leave the exchange untouched; the count of exactly one further down would also show
  // a frame sent late by this first click.
  EXPECT_TRUE(Sent(200077).empty());

  ClickAndAnswer(CJsNode1::kSubmit, IDYES);
  ASSERT_TRUE(driver.WaitFor([&] { return Sent(200077).size() == 1; }));
  proto::SLOutNewDeliveryReq req;
  ASSERT_TRUE(Body(Sent(200077)[0], req));
  EXPECT_EQ(req.szgoodscode(), "SL001");
  EXPECT_EQ(req.iwarehouseid(), 5000000001LL);
  EXPECT_EQ(req.ideliverypiece(), 3);
  EXPECT_EQ(req.szdeliverydate(), "2030-01-15");
  EXPECT_EQ(req.iuid(), 8001);
  EXPECT_EQ(req.ioperatorid(), 8001);
  EXPECT_EQ(req.eoperatortype(), proto::E_OpType_Pc);
  // The remark is left unset, not sent as an empty text; the getter alone could not tell the two
  // apart.
  EXPECT_FALSE(req.has_szremark());
  // Today is read anew at each poll, so a run that passes midnight does not compare against
  // yesterday.
  ASSERT_TRUE(driver.WaitFor([&] {
    return driver.GetDate(dlg, CJsNode1::kDatePicker) == CDuiDateTime::FormatDate(CDuiDateTime::Today());
  }));

  // The accepted answer empties the code box; the next tick the form.
  proto::SLOutNewDeliveryRes res;
  res.set_iuid(8001);
  Answer(200078, res);
  // The answer alone clears just the code box. The rest of the form follows on the next tick,
  // which finds the code empty.
  EXPECT_EQ(Title(CJsNode1::kCodeBox), "");
  pages->OnPageTimer(true);
  EXPECT_EQ(Title(CJsNode1::kNameEdit), "");

  // An unknown code sends nothing, even after a yes.
  Type(CJsNode1::kCodeBox, "NOSUCH");
  ClickAndAnswer(CJsNode1::kSubmit, IDYES);
  // Still the one frame of the registration above.
  EXPECT_EQ(Sent(200077).size(), 1u);
}

TEST_F(DeliveryPagesTest, EachPageListsTheBillsOfItsStatusesNewestFirst) {
  // Six statuses in one answer, handed in with rising numbers. All apply dates are equal, so the
  // expected newest first order shows as falling bill numbers. The last bill has more pieces than
  // 32 bits can hold.
  AnswerBills(200084, {{101, '1'}, {102, '2'}, {103, '3'}, {104, '8'}, {105, '9'}, {106, '7', 5000000000LL}});
  struct Expect {
    const char* grid;
    std::vector<std::string> ids;
  } expects[] = {
      {CJsNode1::kGrid, {"106", "103", "101"}},
      {"Js_n2_d2_lst", {"101"}},
      {"Js_n3_d2_lst", {"106", "103", "101"}},
      {CJsNode4::kGrid, {"106", "105", "104", "103", "102", "101"}},
  };
  // The trace puts the grid's name on each failure inside the loop. The row count is fatal so that
  // no cell is read from a row that is not there.
  for (const auto& e : expects) {
    SCOPED_TRACE(e.grid);
    ASSERT_EQ(Rows(e.grid), static_cast<int>(e.ids.size()));
    for (size_t r = 0; r < e.ids.size(); ++r) EXPECT_EQ(Cell(e.grid, static_cast<int>(r), 0), e.ids[r]);
  }
  // The columns every grid shares, for the bill of 5 000 000 000 pieces.
  const std::vector<std::string> row = {"106", "SL001", "白银一号", "上海一号库", "5000000000", "5000000000000",
                                        "件", "2026-12-20", "2026-12-01", "已发货"};
  // The print grid is left out because it lists status 1 alone, and its first row is bill 101, not
  // 106.
  for (const char* grid : {CJsNode1::kGrid, "Js_n3_d2_lst", CJsNode4::kGrid})
    for (size_t c = 0; c < row.size(); ++c) EXPECT_EQ(Cell(grid, 0, static_cast<int>(c)), row[c]) << grid << c;
  // The query page's charges, none of them charged.
  for (int c = 10; c < 14; ++c) EXPECT_EQ(Cell(CJsNode4::kGrid, 0, c), "0.00");

  // Each listed bill has its button; the main window knows it by its name.
  const std::pair<const char*, const char*> buttons[] = {{"JsPrint101", "自提打印"}, {"Jsn3LC103", "注销"},
                                                         {"Jsn3LC101", "注销"}};
  for (const auto& [name, title] : buttons) {
    ASSERT_NE(dlg->GetControl(name), nullptr) << name;
    EXPECT_EQ(Title(name), title);
  }
  // Bill 103 has status 3, which the print page does not list, and bill 102 has status 2, which
  // the cancel page does not list; neither may leave a button behind.
  EXPECT_EQ(dlg->GetControl("JsPrint103"), nullptr);
  EXPECT_EQ(dlg->GetControl("Jsn3LC102"), nullptr);

  // A refill replaces the rows and their buttons.
  AnswerBills(200084, {{103, '3'}});
  // The new answer holds no bill of status 1, so the print page ends up empty and the button of
  // bill 101 has to go with its row.
  EXPECT_EQ(Rows("Js_n2_d2_lst"), 0);
  EXPECT_EQ(dlg->GetControl("JsPrint101"), nullptr);
  EXPECT_EQ(Rows("Js_n3_d2_lst"), 1);
}

TEST_F(DeliveryPagesTest, RowButtonsAskThenCancelOrHandTheBillToThePrintDialog) {
  AnswerBills(200084, {{101, '1', 3, "2026-12-01", 250}, {103, '3'}});
  // Atomic because the opener may be called from the thread that handles the click while the test
  // polls the value.
  std::atomic<int64_t> opened{0};
  pages->SetDeliveryPrintOpener([&](int64_t id) { opened = id; });
  ASSERT_TRUE(pages->ShowPage("撤销提货"));
  SavePng("divJsNode3");

  std::string question;
  // Bill 103 is declined and 101 confirmed, so the single cancel frame naming 101 shows that the
  // no was kept and that each button carries its own bill.
  ClickAndAnswer("Jsn3LC103", IDNO, &question);
  EXPECT_EQ(question, "确定要撤销提货单：103吗？");
  ClickAndAnswer("Jsn3LC101", IDYES);
  ASSERT_TRUE(driver.WaitFor([&] { return Sent(200079).size() == 1; }));
  proto::SLOutCancelDeliveryReq cancel;
  ASSERT_TRUE(Body(Sent(200079)[0], cancel));
  EXPECT_EQ(cancel.ideliveryid(), 101);
  EXPECT_EQ(cancel.iuid(), 8001);
  EXPECT_EQ(cancel.ioperatorid(), 8001);
  EXPECT_EQ(cancel.eoperatortype(), proto::E_OpType_Pc);

  ASSERT_TRUE(pages->ShowPage("自提打印"));
  SavePng("divJsNode2");
  ClickAndAnswer("JsPrint101", IDYES, &question);
  EXPECT_EQ(question, "确定要打印提货单：101吗？");
  ASSERT_TRUE(driver.WaitFor([&] { return opened.load() == 101; }));
  // The bill handed to the opener is also kept as the selected one, where it can be read
  // afterwards.
  EXPECT_EQ(pages->SelectedDelivery(), 101);
  EXPECT_TRUE(Sent(200081).empty());  // the print dialog tells the exchange once the bill is saved

  // Bill numbers of 0 or below are no bills.
  EXPECT_EQ(CJsNode2::GetInstance()->PrintDelivery(0), 0);
  EXPECT_EQ(CJsNode3::GetInstance()->CancelDelivery(-5), 0);
  EXPECT_EQ(pages->RouteDeliveryMessage("JsPrint", MSG_BUTTON_UP), 1);  // nothing after the prefix: no question
  // This call is what sends the print request. It runs on the test's own thread, so the frame is
  // read without waiting.
  EXPECT_EQ(CJsNode2::GetInstance()->PrintDelivery(101), 1);
  ASSERT_EQ(Sent(200081).size(), 1u);
  proto::SLOutPrintDeliveryReq print;
  ASSERT_TRUE(Body(Sent(200081)[0], print));
  EXPECT_EQ(print.ideliveryid(), 101);
  // The one cancel of bill 101 from before: neither the bad number nor the bare prefix added
  // another.
  EXPECT_EQ(Sent(200079).size(), 1u);
}

TEST_F(DeliveryPagesTest, QueryPageAsksForTheCurrentListOrADateRange) {
  ASSERT_TRUE(pages->ShowPage("提货查询"));
  auto* start = dynamic_cast<CDuiDateTime*>(dlg->GetControl(CJsNode4::kStart));
  ASSERT_NE(start, nullptr);
  // The date fields take input for the history only, so their state tells which of the two queries
  // is on.
  EXPECT_FALSE(start->IsEnabledForInput());  // 当前 is selected by the skin

  ASSERT_TRUE(driver.Click(dlg, CJsNode4::kQuery));
  ASSERT_TRUE(driver.WaitFor([&] { return Sent(200083).size() == 1; }));
  proto::SLOutQueryDeliveryReq current;
  ASSERT_TRUE(Body(Sent(200083)[0], current));
  EXPECT_EQ(current.iuid(), 8001);

  ASSERT_TRUE(driver.Click(dlg, CJsNode4::kHistory));
  // Waits for the switch to history to take effect before setting dates in fields that were
  // disabled until then.
  ASSERT_TRUE(driver.WaitFor([&] { return start->IsEnabledForInput(); }));
  // One day after the end date, the smallest range that has to be refused.
  ASSERT_TRUE(driver.SetDate(dlg, CJsNode4::kStart, "2026-12-02"));
  ASSERT_TRUE(driver.SetDate(dlg, CJsNode4::kEnd, "2026-12-01"));
  std::string text;
  ClickAndAnswer(CJsNode4::kQuery, IDOK, &text);
  EXPECT_EQ(text, "开始日期必须小于等于结束日期.");
  EXPECT_TRUE(Sent(500017).empty());

  // The calendar drops over the grid, inside the window.
  const CRect field = start->GetRect();
  // Near the right edge of the field, where a click is expected to open the calendar instead of
  // placing the caret.
  ASSERT_TRUE(driver.ClickAt(dlg, field.right - 6, field.top + 5));
  ASSERT_TRUE(start->IsDropListOpen());
  const CRect panel = start->GetDropListRect();
  EXPECT_EQ(panel.top, field.bottom);
  EXPECT_LE(panel.bottom, 340);
  SavePng("divJsNode4_calendar");
  // Start and end are now the same day, the limit case the check has to let through.
  ASSERT_TRUE(driver.PickDate(dlg, CJsNode4::kStart, "2026-12-01"));
  ASSERT_TRUE(driver.Click(dlg, CJsNode4::kQuery));
  ASSERT_TRUE(driver.WaitFor([&] { return Sent(500017).size() == 1; }));
  proto::SLOutQueryHisDeliveryReq history;
  ASSERT_TRUE(Body(Sent(500017)[0], history));
  EXPECT_EQ(history.ssbegindate(), "2026-12-01");
  EXPECT_EQ(history.ssenddate(), "2026-12-01");

  // The history answer fills the page; current refills leave it there.
  AnswerBills(500018, {{201, '2', 4, "2026-12-01", 150}});
  // Handed in while the history is shown. The query grid must keep bill 201, while the print page
  // still takes bill 101 from the same answer.
  AnswerBills(200084, {{101, '1'}, {103, '3'}});
  ASSERT_EQ(Rows(CJsNode4::kGrid), 1);
  EXPECT_EQ(Cell(CJsNode4::kGrid, 0, 9), "已注销");
  // 150 and 150 hundredths make 3.00.
  EXPECT_EQ(Cell(CJsNode4::kGrid, 0, 10), "3.00");  // register and cancel charges together
  EXPECT_EQ(Cell(CJsNode4::kGrid, 0, 13), "1.50");
  EXPECT_EQ(Rows("Js_n2_d2_lst"), 1);
  SavePng("divJsNode4");

  ASSERT_TRUE(driver.Click(dlg, CJsNode4::kCurrent));
  // The next answer must not come before the switch back, or the page would still be holding the
  // history and leave its row in place.
  ASSERT_TRUE(driver.WaitFor([&] { return !start->IsEnabledForInput(); }));
  AnswerBills(200084, {{101, '1'}, {103, '3'}});
  EXPECT_EQ(Rows(CJsNode4::kGrid), 2);
}

TEST_F(DeliveryPagesTest, BillRefillsMeetTheTimerAndTypingCleanly) {
  std::atomic<bool> stop{false};
  std::thread refills([&] {
    // The second bill's number runs through 102, 103 and 104, so its cancel button is removed and
    // created under changing names. Every answer has one bill of status 1 and one of status 3, so
    // the final row counts do not depend on which refill came last.
    for (int i = 0; i < 150; ++i) AnswerBills(200084, {{101, '1'}, {102 + i % 3, '3'}});
    // Set after the last refill; both other loops watch it, and their own limits end them if the
    // refills take longer.
    stop = true;
  });
  std::thread timer([&] {
    for (int i = 0; i < 2000 && !stop.load(); ++i) pages->OnPageTimer(true);
  });
  for (int i = 0; i < 200 && !stop.load(); ++i) {
    // Switching between the two known codes makes ticks clear the pieces while the next line types
    // them; the pieces run from 0 to 6.
    ASSERT_TRUE(driver.TypeText(dlg, CJsNode1::kCodeBox, i % 2 ? "SL001" : "SL002"));
    ASSERT_TRUE(driver.TypeText(dlg, CJsNode1::kPiecesEdit, std::to_string(i % 7)));
  }
  refills.join();
  timer.join();
  // One more tick after both threads have ended, so the checks see a settled state instead of one
  // cut off mid-refill.
  pages->OnPageTimer(true);
  EXPECT_EQ(Rows(CJsNode1::kGrid), 2);
  EXPECT_EQ(Rows("Js_n2_d2_lst"), 1);
  EXPECT_EQ(Rows("Js_n3_d2_lst"), 2);
  ASSERT_NE(dlg->GetControl("JsPrint101"), nullptr);
}
