// The issue-market chart's keys and right button on the main window: letters
// and digits typed over the chart open the keyboard search, which opens the
// goods chosen in the chart; F10 the goods page; the context menu opens
// where the right button was released; Escape leaves the main window open.
#include <fstream>

#include "ChartPanelRow.h"
#include "IssueShellFixture.h"
#include "dui/DuiKeys.h"
#include "dui/DuiSystem.h"
#include "shell/SlChartView.h"
#include "session/sl/SlChart.h"

namespace {

class IssueChartInput : public IssueShellFixture {
 protected:
  CDlgBase* StartAndLogIn() {
    const auto issue = StartIssueExchange(kIssuerMarket, kTwentyIssueGoods);
    if (!issue) return nullptr;
    ServeCharts(*issue);
    // A goods page of the program folder, so F10 opens the program's own window.
    WriteConfig("SLSymbolUrl=" + home + "/symbol-%s.html");
    std::ofstream(home + "/symbol-SL0003.html") << "<html><body>SL0003</body></html>";
    StartApp();
    CDlgBase* main = LogInToMain("issuer");
    if (main == nullptr) return nullptr;
    chart = driver.FindControl(main, "SLChart");
    view = MakeSlChartView(chart);
    int x = 0, y = 0;
    if (!view || !driver.WaitFor([&] { return view->GetChartType() == 4 && ListRowPoint(chart, x, y, 2); }, 20000))
      return nullptr;
    return main;
  }
  // A key pressed over the chart, which a click gave the keyboard.
  bool KeyOverChart(CDlgBase* main, UINT key) {
    int x = 0, y = 0;
    if (dlg != main) {
      main->LayoutControls();
      if (!ListRowPoint(chart, x, y, 2) || !driver.ClickAt(main, chart->GetRect().left + x, chart->GetRect().top + y))
        return false;
      dlg = main;
    }
    return driver.WaitFor([&] { return main->GetFocusControl().get() == chart; }) && driver.PressKey(main, key);
  }

  CControlBase* chart = nullptr;
  CDlgBase* dlg = nullptr;  // the window whose chart took a click
  std::shared_ptr<CSlChart> view;
};

}  // namespace

TEST_F(IssueChartInput, LettersOpenTheKeyboardSearchWhoseEnterOpensTheGoodsInTheChart) {
  CDlgBase* main = StartAndLogIn();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(KeyOverChart(main, 'S'));
  CDlgBase* wizard = driver.WaitForDialog("dlg_KeyboardWizard");
  ASSERT_NE(wizard, nullptr);
  EXPECT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(wizard, "KWEdt") == "S"; }));
  // The search's edit has the focus, its caret after the S: typing goes on there.
  ASSERT_TRUE(driver.Type(wizard, "L0003"));
  ASSERT_TRUE(driver.WaitFor([&] {
    return driver.GetRowCount(wizard, "KWLst") == 1 && driver.GetCellText(wizard, "KWLst", 0, 0) == "SL0003";
  }));
  EXPECT_EQ(driver.GetCellText(wizard, "KWLst", 0, 1), "商品3");
  Render(wizard, "keyboard-wizard-over-chart");
  ASSERT_TRUE(driver.PressKey(wizard, DuiKey::Return));
  // The chart shows the goods' bars once they come.
  EXPECT_TRUE(driver.WaitFor([&] { return view->GetChartType() == 3 && view->GetCurrentCode() == "SL0003"; }));
  EXPECT_TRUE(driver.WaitFor([&] { return !wizard->IsWindowVisible(); }));

  // The next letter shows the same window again with that letter only.
  ASSERT_TRUE(KeyOverChart(main, '7'));
  ASSERT_TRUE(driver.WaitFor([&] { return wizard->IsWindowVisible(); }));
  EXPECT_EQ(driver.FindDialog("dlg_KeyboardWizard"), wizard);
  EXPECT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(wizard, "KWEdt") == "7"; }));
  ASSERT_TRUE(driver.PressKey(wizard, DuiKey::Escape));
  EXPECT_TRUE(driver.WaitFor([&] { return !wizard->IsWindowVisible(); }));

  // F10 opens the goods page of the goods shown.
  constexpr UINT kF10 = 121;
  ASSERT_TRUE(KeyOverChart(main, kF10));
  CDlgBase* page = WaitForWindow("dlg_WebFsSymbol");
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(page, "title") == "商品信息 SL0003:商品3"; }))
      << driver.GetControlTitle(page, "title");
  ASSERT_TRUE(driver.Click(page, "btn.ok"));
  ASSERT_TRUE(WaitForWindowGone("dlg_WebFsSymbol"));
  CloseMain(main);
}

TEST_F(IssueChartInput, TheContextMenuOpensWhereTheRightButtonWasReleased) {
  CDlgBase* main = StartAndLogIn();
  ASSERT_NE(main, nullptr);
  int x = 0, y = 0;
  ASSERT_TRUE(ListRowPoint(chart, x, y, 2));
  main->LayoutControls();
  const CRect rc = chart->GetRect();
  ASSERT_TRUE(driver.RightClickAt(main, rc.left + x, rc.top + y));
  std::shared_ptr<CDlgBase> menu;
  ASSERT_TRUE(driver.WaitFor([&] {
    for (const auto& d : DuiSystem::GetAllDialogs())
      if (d->IsWindowVisible() && d->GetControl("FsMn_Q_I1") != nullptr) menu = d;
    return menu != nullptr;
  }));
  const CRect window = main->GetWindowRect(), at = menu->GetWindowRect();
  EXPECT_EQ(at.left, window.left + rc.left + x);
  EXPECT_EQ(at.top, window.top + rc.top + y);
  menu->ShowWindow(SW_HIDE);
  CloseMain(main);
}

TEST_F(IssueChartInput, EscapeInTheMainWindowLeavesItOpen) {
  CDlgBase* main = StartAndLogIn();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(driver.Click(main, "Jy_n1_d1_edt5"));
  ASSERT_TRUE(driver.PressKey(main, DuiKey::Escape));
  // Still open: its close button asks its question.
  CloseMain(main);
}
