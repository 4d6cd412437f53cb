// The main window's funds commands: a command opens its dialog from the
// action worker, and the worker takes the next command once it has closed.
#include "ShellFixture.h"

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
