// The issue-market area's dialogs opened from the main window after a log-in
// against the simulated exchange: a delivery bill printed from the print
// page (its question, the print dialog, the picture saved and the print
// recorded at the exchange under the member's identity) and the placement
// agreement of the placement confirmation page.
#include <filesystem>

#include "IssueShellFixture.h"
#include "dui/DuiButton.h"
#include "exchange_sim/SlDeliveryDesk.h"
#include "qx_tradeserver_out_struct_sl.pb.h"

namespace {

namespace fs = std::filesystem;
namespace proto = QX::TRADE::OUTSTRUCT_PROTO;

// A member's trader (type 'C', member 88) with the issue-market right.
const char* const kMemberMarket =
    "[market]\n"
    "digest = sha1\n"
    "user.mem = pw 3107 3 67 88\n"
    "goods.AG = 2 500000 510000 490000 505000 白银\n"
    "fund = 12345600\n";

const char* const kIssue =
    "[issue]\n"
    "day = 1700000000\n"
    "generate = 5 SL\n"
    "delivery.SL0001 = 1000 件\n";

class IssueAreaDialogs : public IssueShellFixture {
 protected:
  CDlgBase* StartAndLogIn() {
    const auto issue = StartIssueExchange(kMemberMarket, kIssue);
    if (!issue) return nullptr;
    desk = std::make_unique<exsim::SlDeliveryDesk>(*sim, *issue, std::vector<exsim::SlWareHouse>{{31, "上海一号库"}},
                                                   [this] { return answers->Balance(); });
    exsim::SlBill bill;
    bill.id = 50001;
    bill.uid = 88;
    bill.code = "SL0001";
    bill.wareHouse = 31;
    bill.pieces = 2;
    bill.amount = 2000;
    bill.applyDate = "2026-11-02";
    bill.pickupDate = "2026-12-30";
    desk->AddBill(bill);
    WriteConfig();
    StartApp();
    return LogInToMain("mem");
  }

  std::unique_ptr<exsim::SlDeliveryDesk> desk;
};

}  // namespace

TEST_F(IssueAreaDialogs, ABillPrintedFromThePrintPageIsSavedAndRecordedForTheMember) {
  CDlgBase* main = StartAndLogIn();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(driver.Click(main, "Tree3"));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(main, "RightTop_t1") == "提货申请"; }));
  ASSERT_TRUE(driver.SelectNode(main, "Js_Tree", "js.2"));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(main, "RightTop_t1") == "自提打印"; }));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.FindControl(main, "JsPrint50001") != nullptr; }, 20000));
  Render(main, "main-issue-print-page");

  // Refused, the question leaves no dialog behind.
  ASSERT_TRUE(driver.Click(main, "JsPrint50001"));
  ASSERT_TRUE(AnswerBox(IDNO));
  ASSERT_TRUE(driver.Click(main, "JsPrint50001"));
  std::string question;
  ASSERT_TRUE(AnswerBox(IDYES, &question));
  EXPECT_NE(question.find("50001"), std::string::npos) << question;
  CDlgBase* print = WaitForWindow("dlg_PrintDOrder");
  ASSERT_NE(print, nullptr);
  EXPECT_EQ(Newest("dlg_PrintDOrder").get(), print);
  Render(print, "main-issue-print-dialog");

  ASSERT_TRUE(driver.Click(print, "Print"));
  CDlgBase* save = WaitForWindow("dlg_SaveFile");
  ASSERT_NE(save, nullptr);
  // The dialog fills its path once it is shown.
  EXPECT_TRUE(driver.WaitFor([&] { return !driver.GetControlTitle(save, "path").empty(); }));
  EXPECT_EQ(fs::path(driver.GetControlTitle(save, "path")).filename(), "提货单50001.png");
  const std::string png = scratch + "/bill.png";
  ASSERT_TRUE(driver.TypeText(save, "path", png));
  ASSERT_TRUE(driver.Click(save, "btn.ok"));
  ASSERT_TRUE(sim->WaitUntil([&] { return TradeBodies(200081).size() == 1; }, std::chrono::seconds(10)));
  proto::SLOutPrintDeliveryReq req;
  ASSERT_TRUE(req.ParseFromString(TradeBodies(200081)[0]));
  EXPECT_EQ(req.ideliveryid(), 50001);
  EXPECT_EQ(req.iuid(), 88);  // a member's trader prints for the member
  EXPECT_EQ(req.ioperatorid(), 3107);
  EXPECT_TRUE(fs::exists(png));
  // The exchange's answer takes the printed bill off the page.
  EXPECT_TRUE(driver.WaitFor([&] { return driver.FindControl(main, "JsPrint50001") == nullptr; }, 20000));
  ASSERT_TRUE(driver.Click(print, "btn.close"));
  EXPECT_TRUE(WaitForWindowGone("dlg_PrintDOrder"));
  CloseMain(main);
}

TEST_F(IssueAreaDialogs, PlacementConfirmationShowsTheAgreementAndTicksItWhenAgreed) {
  CDlgBase* main = StartAndLogIn();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(driver.Click(main, "Tree2"));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(main, "RightTop_t1") == "申购"; }));
  ASSERT_TRUE(driver.SelectNode(main, "Fx_Tree", "fx.2"));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(main, "RightTop_t1") == "确认配售"; }));
  auto* agreed = dynamic_cast<CDuiCheckButton*>(driver.FindControl(main, "Fx_Node2_chk1"));
  ASSERT_NE(agreed, nullptr);
  EXPECT_FALSE(agreed->GetCheck());
  for (const auto& [button, ticked] : {std::pair{"btnrefuse", false}, {"btnagree", true}}) {
    ASSERT_TRUE(driver.Click(main, "Fx_Node2_btn1"));
    CDlgBase* agreement = WaitForWindow("dlg_riskprompt");
    ASSERT_NE(agreement, nullptr);
    ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(agreement, "msgbox.text") == "协议配售确认书"; }));
    if (ticked) Render(agreement, "main-issue-placement-agreement");
    // The box lays its buttons out around its text once shown; a click before that reaches nothing.
    ASSERT_TRUE(driver.WaitFor([&] { return driver.Click(agreement, button); }));
    ASSERT_TRUE(WaitForWindowGone("dlg_riskprompt"));
    EXPECT_TRUE(driver.WaitFor([&] { return (agreed->GetCheck() != FALSE) == ticked; })) << button;
  }
  CloseMain(main);
}
