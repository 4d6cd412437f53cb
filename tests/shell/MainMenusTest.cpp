// The main window's funds commands: a command opens its dialog from the
// action worker, and the worker takes the next command once it has closed.
#include "ShellFixture.h"
#include "dui/DuiSystem.h"

TEST_F(ShellFixture, HistoryCommandOpensItsDialogFromTheWorker) {
  StartExchange();
  WriteConfig();
  StartApp();
  CDlgBase* main = LogInTo("dlg_main");
  ASSERT_NE(main, nullptr);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(driver.Click(main, "textbtn.menuhistory"));
    CDlgBase* history = WaitForWindow("dlg_history");
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(driver.Click(history, "btn.close"));
    ASSERT_TRUE(WaitForWindowGone("dlg_history"));
  }
  CloseMain(main);
  ASSERT_TRUE(WaitForAppEnd());
}

// After a client log-in the spot area shows the goods in the quote list and
// the account's position in its grid, with the totals row under it.
TEST_F(ShellFixture, SpotAreaShowsTheQuotesAndThePositions) {
  StartExchange("", std::string(kShellMarket) + "order.1 = AG 1 2\n");
  WriteConfig();
  StartApp();
  CDlgBase* main = LogInTo("dlg_main");
  ASSERT_NE(main, nullptr);
  // The quote list's first column is the hidden row key; the code follows it.
  EXPECT_TRUE(driver.WaitFor([&] { return driver.GetCellText(main, "gridctrl_quote", 0, 1) == "AG"; }));
  EXPECT_TRUE(driver.WaitFor([&] {
    return driver.GetCellText(main, "gridctrl_order", 0, 0) == "AG" &&
           driver.GetCellText(main, "gridctrl_order", 1, 0) == "合计：";
  }));
  CloseMain(main);
  ASSERT_TRUE(WaitForAppEnd());
}

// 系统 → 关于: the program's name, the version the footer shows and the
// exchange it serves, then closed by its button.
TEST_F(ShellFixture, AboutShowsTheProgramAndItsExchange) {
  StartExchange();
  WriteConfig();
  StartApp();
  CDlgBase* main = LogInTo("dlg_main");
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(driver.Click(main, "textbtn.menusystem"));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.ClickMenuItem("item_about"); }));
  CDlgBase* about = WaitForWindow("dlg_about");
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(driver.GetControlTitle(about, "ab.name"), DuiSystem::GetString("APP_NAME"));
  EXPECT_TRUE(driver.WaitFor(
      [&] { return driver.GetControlTitle(about, "ab.version") == driver.GetControlTitle(main, "checkversion"); }));
  EXPECT_EQ(driver.GetControlTitle(about, "ab.exchange"), DuiSystem::GetString("APP_EXCHANGE"));
  EXPECT_FALSE(DuiSystem::GetString("APP_EXCHANGE").empty());
  Render(about, "about");
  ASSERT_TRUE(driver.Click(about, "btn.ok"));
  ASSERT_TRUE(WaitForWindowGone("dlg_about"));
  CloseMain(main);
  ASSERT_TRUE(WaitForAppEnd());
}
