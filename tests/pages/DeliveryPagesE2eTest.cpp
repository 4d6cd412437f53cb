// The delivery pages over the real link after an issue-market log-in: a bill
// registered on the application page reaches the simulated exchange's
// delivery desk, comes back on the print, cancel and query pages and is
// cancelled there; a history query lists the bills of its dates.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "PanelPagesE2eFixture.h"
#include "exchange_sim/SlDeliveryDesk.h"
#include "pages/JsNodes.h"
#include "qx_tradeserver_out_struct_sl.pb.h"

namespace {
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

using pagestest::kDeliveryTree;
using pagestest::PanelPagesE2e;

const char* const kDeliveryIssue =
    "[issue]\n"
    "day = 1700000000\n"
    "generate = 5 SL\n"
    "delivery.SL0001 = 1000 件\n";

class DeliveryPagesE2e : public PanelPagesE2e {
 protected:
  // The exchange holds three bills of November and December; the panel is
  // bound before the issue market starts, as in the main window.
  void LogInAndStart() {
    ASSERT_NO_FATAL_FAILURE(StartIssueExchange(kDeliveryIssue));
    ASSERT_NO_FATAL_FAILURE(LogInToIssue());
    ASSERT_NO_FATAL_FAILURE(OpenPanel(store, kDeliveryTree));
    ASSERT_TRUE(pages->ShowPage("提货申请"));
    ASSERT_NO_FATAL_FAILURE(InitIssueMarket(5));
    ASSERT_TRUE(driver.WaitFor([&] { return Rows(CJsNode4::kGrid) == 3; }));
  }
  void AddToExchange(const exsim::SlQuoteMarket& issue) override {
    desk = std::make_unique<exsim::SlDeliveryDesk>(
        *sim, issue, std::vector<exsim::SlWareHouse>{{31, "上海一号库"}, {32, "天津二号库"}},
        [this] { return answers->Balance(); });
    for (auto [id, status, apply] : {std::tuple{50001, '1', "2026-11-02"}, {50002, '3', "2026-11-20"},
                                     {50003, '2', "2026-12-01"}}) {
      exsim::SlBill bill;
      bill.id = id;
      bill.uid = 1003;
      bill.code = "SL0001";
      bill.wareHouse = 31;
      bill.pieces = 2;
      bill.amount = 2000;
      bill.status = status;
      bill.applyDate = apply;
      bill.pickupDate = "2026-12-30";
      desk->AddBill(bill);
    }
  }
  std::vector<std::string> Column(const std::string& grid, int column) {
    std::vector<std::string> out;
    for (int r = 0; r < Rows(grid); ++r) out.push_back(driver.GetCellText(dlg, grid, r, column));
    return out;
  }
  // One answer refills several pages, one after another and row by row: a
  // list is checked once it has settled on what it should show, or with what
  // it last showed.
  void ExpectColumn(const std::string& grid, int column, const std::vector<std::string>& expected) {
    std::vector<std::string> seen;
    driver.WaitFor([&] {
      seen = Column(grid, column);
      return seen == expected;
    });
    EXPECT_EQ(seen, expected) << grid << " column " << column;
  }
  struct Cell {
    int row, column;
    std::string text;
  };
  void ExpectCells(const std::string& grid, const std::vector<Cell>& cells) {
    std::string mismatch;
    driver.WaitFor([&] {
      mismatch.clear();
      for (const Cell& c : cells)
        if (const std::string seen = driver.GetCellText(dlg, grid, c.row, c.column); seen != c.text)
          mismatch += " (" + std::to_string(c.row) + "," + std::to_string(c.column) + ")=\"" + seen + "\"";
      return mismatch.empty();
    });
    EXPECT_EQ(mismatch, "") << grid;
  }

  std::unique_ptr<exsim::SlDeliveryDesk> desk;
};

TEST_F(DeliveryPagesE2e, ARegisteredBillIsListedEverywhereAndCancelledFromItsRow) {
  ASSERT_NO_FATAL_FAILURE(LogInAndStart());
  // The open bills of the exchange, newest first; the cancelled one only on the query page.
  ExpectColumn(CJsNode1::kGrid, 0, {"50002", "50001"});
  ExpectColumn("Js_n2_d2_lst", 0, {"50001"});

  ASSERT_TRUE(driver.TypeText(dlg, CJsNode1::kCodeBox, "SL0001"));
  ASSERT_TRUE(driver.WaitFor([&] {
    pages->OnPageTimer(true);
    return driver.GetControlTitle(dlg, CJsNode1::kNameEdit) == "商品1";
  }));
  ASSERT_TRUE(driver.Select(dlg, CJsNode1::kWareHouseBox, 1));
  ASSERT_TRUE(driver.TypeText(dlg, CJsNode1::kPiecesEdit, "3"));
  pages->OnPageTimer(true);
  EXPECT_EQ(driver.GetControlTitle(dlg, CJsNode1::kAmountEdit), "3000");
  ASSERT_TRUE(driver.SetDate(dlg, CJsNode1::kDatePicker, "2027-01-08"));
  SavePng("divJsNode1_form");

  ClickAndAnswer(CJsNode1::kSubmit, IDYES);
  ASSERT_TRUE(driver.WaitFor([&] { return Received(200077).size() == 1; }));
  proto::SLOutNewDeliveryReq req;
  ASSERT_TRUE(req.ParseFromString(Received(200077)[0].body));
  EXPECT_EQ(req.szgoodscode(), "SL0001");
  EXPECT_EQ(req.iwarehouseid(), 32);
  EXPECT_EQ(req.ideliverypiece(), 3);
  EXPECT_EQ(req.szdeliverydate(), "2027-01-08");
  EXPECT_EQ(req.iuid(), 1003);

  // The answer lists the new bill, registered, on the three pages of open bills.
  ASSERT_TRUE(driver.WaitFor([&] { return Rows(CJsNode1::kGrid) == 3; }));
  ExpectCells(CJsNode1::kGrid, {{0, 0, "60001"}, {0, 3, "天津二号库"}, {0, 5, "3000"}, {0, 6, "件"}, {0, 9, "已注册"}});
  EXPECT_EQ(driver.GetControlTitle(dlg, CJsNode1::kCodeBox), "");
  SavePng("divJsNode1");
  ExpectColumn("Js_n2_d2_lst", 0, {"60001", "50001"});
  EXPECT_NE(dlg->GetControl("JsPrint60001"), nullptr);
  ExpectColumn(CJsNode4::kGrid, 0, {"60001", "50003", "50002", "50001"});
  ExpectCells(CJsNode4::kGrid, {{0, 10, "15.00"}});  // the registration fee of three pieces

  ASSERT_TRUE(pages->ShowPage("撤销提货"));
  ClickAndAnswer("Jsn3LC60001", IDYES);
  ASSERT_TRUE(driver.WaitFor([&] { return Received(200079).size() == 1; }));
  proto::SLOutCancelDeliveryReq cancel;
  ASSERT_TRUE(cancel.ParseFromString(Received(200079)[0].body));
  EXPECT_EQ(cancel.ideliveryid(), 60001);
  ASSERT_TRUE(driver.WaitFor([&] { return Rows("Js_n3_d2_lst") == 2; }));
  EXPECT_EQ(dlg->GetControl("Jsn3LC60001"), nullptr);
  ExpectColumn("Js_n2_d2_lst", 0, {"50001"});
  ExpectCells(CJsNode4::kGrid, {{0, 9, "已注销"}});
  SavePng("divJsNode3");
  ASSERT_TRUE(pages->ShowPage("自提打印"));
  SavePng("divJsNode2");

  // Once saved as a picture the bill counts as printed: off the print page,
  // still open on the cancel page.
  EXPECT_EQ(CJsNode2::GetInstance()->PrintDelivery(50001), 1);
  ASSERT_TRUE(driver.WaitFor([&] { return Rows("Js_n2_d2_lst") == 0; }));
  ExpectColumn("Js_n3_d2_lst", 9, {"已打印", "已打印"});
  // The exchange refuses to cancel a cancelled bill and keeps it as it was.
  EXPECT_EQ(CJsNode3::GetInstance()->CancelDelivery(60001), 1);
  ASSERT_TRUE(driver.WaitFor([&] { return Received(200079).size() == 2; }));
  for (const exsim::SlBill& bill : desk->Bills()) {
    if (bill.id == 60001) {
      EXPECT_EQ(bill.status, '2');
    }
  }
}

TEST_F(DeliveryPagesE2e, AHistoryQueryListsTheBillsRegisteredWithinItsDates) {
  ASSERT_NO_FATAL_FAILURE(LogInAndStart());
  ASSERT_TRUE(pages->ShowPage("提货查询"));
  ASSERT_TRUE(driver.Click(dlg, CJsNode4::kHistory));
  // The pickers follow the radio once the page has seen the click.
  ASSERT_TRUE(driver.WaitFor([&] { return dlg->GetControl(CJsNode4::kEnd)->IsEnabledForInput(); }));
  ASSERT_TRUE(driver.PickDate(dlg, CJsNode4::kStart, "2026-11-01"));
  ASSERT_TRUE(driver.SetDate(dlg, CJsNode4::kEnd, "2026-11-30"));
  ASSERT_TRUE(driver.Click(dlg, CJsNode4::kQuery));
  ASSERT_TRUE(driver.WaitFor([&] { return Received(500017).size() == 1; }));
  ASSERT_TRUE(driver.WaitFor([&] { return Rows(CJsNode4::kGrid) == 2; }));
  ExpectColumn(CJsNode4::kGrid, 0, {"50002", "50001"});
  ExpectColumn(CJsNode4::kGrid, 8, {"2026-11-20", "2026-11-02"});
  SavePng("divJsNode4");

  // One day: only the bill of that day.
  ASSERT_TRUE(driver.SetDate(dlg, CJsNode4::kStart, "2026-12-01"));
  ASSERT_TRUE(driver.SetDate(dlg, CJsNode4::kEnd, "2026-12-01"));
  ASSERT_TRUE(driver.Click(dlg, CJsNode4::kQuery));
  ASSERT_TRUE(driver.WaitFor([&] { return Rows(CJsNode4::kGrid) == 1; }));
  ExpectCells(CJsNode4::kGrid, {{0, 0, "50003"}});
}

}  // namespace
