// The customer report window on the carried skin, without a link: which
// answers it shows and what it refuses to save.
#include <gtest/gtest.h>

#include <thread>

#include "TradeFrameRecorder.h"
#include "account/DuiReportControls.h"
#include "account/DuiReportShowDlg.h"
#include "dui/DlgBase.h"
#include "dui/DuiButton.h"
#include "dui/DuiDriver.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"
#include "skin/EmbeddedSkin.h"

namespace {

class ReportShowDlg : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("KORVANE_HEADLESS", "1", 1);
    RegisterKorvaneSkin();
    new DuiSystem(nullptr, 0, kEmbeddedSkinName, 1115, 102, "");
    RegisterReportControls();
    dlg = DuiSystem::CreateDialogByName("dlg_ReportShow");
    ASSERT_NE(dlg, nullptr);
    // The queries go out, to nowhere: only what the window shows is looked at.
    comm = AcceptAllFrames(*CDataProcess::GetInstance());
    handler = std::make_unique<CDuiReportShowDlg>();
    handler->SetDialog(dlg);
    handler->OnInit();
  }
  void TearDown() override {
    handler.reset();
    comm.reset();
    DuiSystem::Release();
  }
  CReportPage Page() {
    auto* page = dynamic_cast<CDuiReportShow*>(dlg->GetControl("RepShow_rc"));
    return page->WithPage([](CReportPage& p) { return p; });
  }
  static stuHisReport FlowReport(int bits, int flows) {
    stuHisReport r;
    r.iShowTerm = bits;
    r.szAgentCode = "A01";
    for (int i = 0; i < flows; ++i) {
      stuFundFlow f;
      f.szChangeTime = "2026-12-16 09:30:00";
      f.iChangeFund = 0.1;
      f.iBalance = 100;
      r.vecFundFlows.push_back(f);
    }
    return r;
  }

  CDlgBase* dlg = nullptr;
  std::unique_ptr<CClientComm> comm;
  std::unique_ptr<CDuiReportShowDlg> handler;
  CDuiDriver driver{10000};
};

}  // namespace

TEST_F(ReportShowDlg, OnlyTheAnswerToTheCurrentQueryIsShown) {
  // The boxes as shipped: everything but the fund flow.
  EXPECT_EQ(handler->GetShowTerm(), 0x3F);
  handler->SendQuery();
  handler->ShowReportNow(FlowReport(0x40, 2));
  EXPECT_TRUE(Page().Tables().empty());
  handler->ShowReportNow(FlowReport(0x3F, 10));
  ASSERT_EQ(Page().Tables().size(), 1u);
  // Ten changes of 0.10 total exactly 1.00.
  EXPECT_EQ(Page().Tables()[0].rows.at(10)[4].text, "1.00");
  // The page leaves the agency line out without "AgentCode"; the workbook keeps it.
  const CReportPage page = Page();
  for (const auto& c : page.Cells()) EXPECT_EQ(c.text.find("所属机构"), std::string::npos);
  EXPECT_EQ(handler->ReportData().agency, "所属机构:A01");
}

TEST_F(ReportShowDlg, APageTooTallForOnePictureIsRefusedWithABox) {
  handler->SendQuery();
  handler->ShowReportNow(FlowReport(0x3F, CReportPage::kMaxPageHeight / 35 + 1));
  ASSERT_GT(Page().Height(), CReportPage::kMaxPageHeight);
  std::thread saver([&] { handler->SaveAsPicture(); });
  std::string text;
  const bool boxed = driver.AnswerMessageBox(IDOK, &text);
  saver.join();
  ASSERT_TRUE(boxed);
  EXPECT_NE(text.find("报表太长"), std::string::npos);
  // No save dialog came up.
  EXPECT_EQ(driver.FindDialog("dlg_SaveFile"), nullptr);
}

TEST_F(ReportShowDlg, ResetEmptiesThePageAndTicksTheShippedBoxes) {
  handler->SendQuery();
  handler->ShowReportNow(FlowReport(0x3F, 3));
  ASSERT_EQ(Page().Tables().size(), 1u);
  auto* flow = dynamic_cast<CDuiCheckButton*>(dlg->GetControl("Chk7"));
  auto* funds = dynamic_cast<CDuiCheckButton*>(dlg->GetControl("Chk1"));
  ASSERT_NE(flow, nullptr);
  ASSERT_NE(funds, nullptr);
  flow->SetCheck(TRUE);
  funds->SetCheck(FALSE);
  handler->Reset();
  EXPECT_TRUE(Page().Tables().empty());
  EXPECT_EQ(handler->GetShowTerm(), 0x3F);
  // The workbook still has the last report.
  EXPECT_EQ(handler->ReportData().sections.size(), 1u);
}
