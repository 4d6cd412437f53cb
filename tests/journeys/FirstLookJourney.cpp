// The windows a new trader opens first, by mouse on the screen: 系统 → 关于,
// the history query, 资金 → 客户报表 asked and answered, and the close box's
// question.
#include "Journey.h"
#include "account/DuiReportControls.h"
#include "dui/DuiSystem.h"
#include "exchange_sim/SimReportAnswer.h"

// One login carries the whole round, and each window is closed and waited for before the main
// window is clicked again. ASSERT guards the steps the later ones rest on, such as a window
// pointer used next.
TEST_F(Journey, AboutHistoryReportAndTheCloseQuestionOpenByMouse) {
  StartExchange();
  // Put in place before the program starts, so the answer is ready when Find asks for the report.
  exsim::InstallReportAnswer(*sim);
  WriteConfig();
  StartApp();
  CDlgBase* main = LogInByHand("trader", "secret");
  ASSERT_NE(main, nullptr);
  Picture(main, "journey-first-main");

  ASSERT_TRUE(PickMenuItem(main, "textbtn.menusystem", "menu_system", "item_about"));
  CDlgBase* about = WaitForWindow("dlg_about");
  ASSERT_NE(about, nullptr);
  ASSERT_TRUE(SeenOnScreen(about));
  // A wrong title is only recorded; the round goes on.
  EXPECT_EQ(driver.GetControlTitle(about, "ab.exchange"), DuiSystem::GetString("APP_EXCHANGE"));
  Picture(about, "journey-first-about");
  ASSERT_TRUE(ClickOn(about, "btn.ok"));
  ASSERT_TRUE(WaitForWindowGone("dlg_about"));

  ASSERT_TRUE(ClickOn(main, "textbtn.menuhistory"));
  CDlgBase* history = WaitForWindow("dlg_history");
  ASSERT_NE(history, nullptr);
  ASSERT_TRUE(SeenOnScreen(history));
  Picture(history, "journey-first-history");
  ASSERT_TRUE(ClickOn(history, "btn.close"));
  ASSERT_TRUE(WaitForWindowGone("dlg_history"));

  ASSERT_TRUE(PickMenuItem(main, "textbtn.menufunds", "menu_funds", "item_ReportShow"));
  CDlgBase* report = WaitForWindow("dlg_ReportShow");
  ASSERT_NE(report, nullptr);
  ASSERT_TRUE(SeenOnScreen(report));
  ASSERT_TRUE(ClickOn(report, "Chk7"));  // the fund flow besides the ticked sections
  ASSERT_TRUE(ClickOn(report, "Find"));
  auto* page = dynamic_cast<CDuiReportShow*>(driver.FindControl(report, "RepShow_rc"));
  ASSERT_NE(page, nullptr);
  // The click on Find returns before the tables need be there, so the page is polled until it
  // holds at least one.
  ASSERT_TRUE(driver.WaitFor([&] { return !page->WithPage([](CReportPage& p) { return p.Tables(); }).empty(); }));
  // Looked at again because the tables changed the window after the first look, and the picture
  // should show them.
  ASSERT_TRUE(SeenOnScreen(report));
  Picture(report, "journey-first-report");
  ASSERT_TRUE(ClickOn(report, "btn.close"));
  ASSERT_TRUE(WaitForWindowGone("dlg_ReportShow"));

  ASSERT_TRUE(ClickOn(main, "btn.close"));
  // The question is waited for here so that it can be pictured before Yes takes it away and ends
  // the program.
  CDlgBase* question = WaitForWindow("dlg_msgbox");
  ASSERT_NE(question, nullptr);
  ASSERT_TRUE(SeenOnScreen(question));
  Picture(question, "journey-first-close-question");
  ASSERT_TRUE(AnswerBoxByHand(IDYES));
  EXPECT_TRUE(WaitForAppEnd());
}
