// The issue-market chart by mouse and keyboard: a quote-list row opens its
// goods, Enter the K-line, the arrows zoom and move the cross, the wheel
// goes to the next goods, an indicator tab fills the lower pane, the right
// button opens the chart's menu, and letters typed over the chart open the
// keyboard search, whose Enter opens the goods found.
#include "ChartPanelRow.h"
#include "ChartReadings.h"
#include "Journey.h"
#include "dui/DuiSystem.h"

namespace {

const char* const kIssue =
    "[issue]\n"
    "goods.TEA01 = 2 1 5 1 12500 普洱茶饼\n"
    "goods.TEA02 = 2 2 5 1 8800 红茶礼盒\n"
    "goods.TEA03 = 2 3 5 1 6600 绿茶罐装\n"
    "goods.SILK1 = 2 4 5 1 30000 丝绸\n"
    "label.1 = 1 全部 TEA01,TEA02,TEA03,SILK1\n"
    "day = 1765929600\n";

class ChartJourney : public Journey {
 protected:
  CDlgBase* OpenIssueArea() {
    const auto issue = StartIssueExchange(kIssuerMarket, kIssue);
    if (!issue) return nullptr;
    ServeCharts(*issue);
    WriteConfig();
    StartApp();
    CDlgBase* main = LogInByHand("issuer", "pw");
    if (main == nullptr || !ClickOn(main, "Change_SL")) return nullptr;
    chart = driver.FindControl(main, "SLChart");
    int x, y;
    if (!driver.WaitFor([&] { return ReadChart(chart).view == 4 && ListRowPoint(chart, x, y, 3); }, 20000))
      return nullptr;
    return main;
  }
  // A point of the chart, in the window's points.
  CPoint OnChart(CDlgBase* main, int x, int y) { return At(main, chart, x, y); }

  CControlBase* chart = nullptr;
};

// A menu window holding the item, shown; null otherwise.
std::shared_ptr<CDlgBase> ShownMenuWith(const std::string& item) {
  for (const auto& d : DuiSystem::GetAllDialogs())
    if (d->IsWindowVisible() && d->IsPopup() && d->GetControl(item) != nullptr) return d;
  return nullptr;
}

}  // namespace

TEST_F(ChartJourney, QuoteListKLineKeysWheelTabsMenuAndKeyboardSearch) {
  CDlgBase* main = OpenIssueArea();
  ASSERT_NE(main, nullptr);
  // A click on the second row puts its goods on the buy page; a double click opens it.
  int x = 0, y = 0;
  ASSERT_TRUE(ListRowPoint(chart, x, y, 1));
  CPoint row = OnChart(main, x, y);
  ASSERT_TRUE(hands->Click(main, row.x, row.y));
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(main, "Jy_n1_d1_edt1") == "TEA02"; }));
  ASSERT_TRUE(hands->DoubleClick(main, row.x, row.y));
  // As a person does, Enter waits until the time-share is there to be seen.
  ASSERT_TRUE(driver.WaitFor([&] {
    const stuChartReading r = ReadChart(chart);
    return r.view == 2 && r.code == "TEA02" && r.timeShareDrawn;
  }));
  Picture(main, "journey-chart-time-share");

  // Enter: the goods' K-line.
  ASSERT_TRUE(hands->Key("Return"));
  ASSERT_TRUE(driver.WaitFor(
      [&] { return ReadChart(chart).view == 3 && ReadChart(chart).settled && KLineMiddlePoint(chart, x, y); }));
  // Up widens the bars, Down narrows them; Right puts the cross on a bar and moves it.
  const int pitch = ReadChart(chart).barPitch;
  ASSERT_TRUE(hands->Key("Up"));
  ASSERT_TRUE(driver.WaitFor([&] { return ReadChart(chart).barPitch == pitch + 2; }));
  ASSERT_TRUE(hands->Key("Down"));
  ASSERT_TRUE(driver.WaitFor([&] { return ReadChart(chart).barPitch == pitch; }));
  ASSERT_TRUE(hands->Key("Right"));
  ASSERT_TRUE(driver.WaitFor([&] { return ReadChart(chart).cursorX >= 0; }));
  const int cross = ReadChart(chart).cursorX;
  ASSERT_TRUE(hands->Key("Right"));
  ASSERT_TRUE(driver.WaitFor([&] { return ReadChart(chart).cursorX == cross + pitch; }))
      << "the cross at " << ReadChart(chart).cursorX << ", was " << cross << ", bars " << ReadChart(chart).barPitch
      << " apart, were " << pitch;
  Picture(main, "journey-chart-kline-cross");

  // An indicator tab under the K-line fills the lower pane.
  ASSERT_TRUE(IndicatorTabPoint(chart, "KDJ", x, y));
  CPoint tab = OnChart(main, x, y);
  ASSERT_TRUE(hands->Click(main, tab.x, tab.y));
  ASSERT_TRUE(driver.WaitFor([&] { return ReadChart(chart).lowerIndex == "KDJ"; }));

  // The right button on the lower pane's title opens the indicator menu there.
  ASSERT_TRUE(KLineLowerTitlePoint(chart, x, y));
  CPoint title = OnChart(main, x, y);
  ASSERT_TRUE(hands->RightClick(main, title.x, title.y));
  std::shared_ptr<CDlgBase> menu;
  ASSERT_TRUE(driver.WaitFor([&] { return (menu = ShownMenuWith("item_GsIndexParam")) != nullptr; }));
  EXPECT_EQ(ReadChart(chart).activePane, 3);
  const CRect at = menu->GetWindowRect(), window = main->GetWindowRect();
  EXPECT_EQ(at.left, window.left + title.x);
  EXPECT_EQ(at.top, window.top + title.y);
  ASSERT_TRUE(SeenOnScreen(menu.get()));
  Picture(main, "journey-chart-menu");
  ASSERT_TRUE(hands->Key("Escape"));
  ASSERT_TRUE(driver.WaitFor([&] { return !menu->IsWindowVisible(); }));

  // The wheel towards the person: the next goods of the list.
  ASSERT_TRUE(KLineMiddlePoint(chart, x, y));
  CPoint middle = OnChart(main, x, y);
  ASSERT_TRUE(hands->Wheel(main, middle.x, middle.y, 1));
  ASSERT_TRUE(driver.WaitFor([&] { return ReadChart(chart).code == "TEA03"; }));

  // Letters typed over the chart: the keyboard search, listing what begins so.
  ASSERT_TRUE(hands->Key("T"));
  CDlgBase* wizard = driver.WaitForDialog("dlg_KeyboardWizard");
  ASSERT_NE(wizard, nullptr);
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(wizard, "KWEdt") == "T" && hands->Sees(wizard); }));
  ASSERT_TRUE(hands->Key("E"));
  ASSERT_TRUE(driver.WaitFor([&] {
    return driver.GetControlTitle(wizard, "KWEdt") == "TE" && driver.GetRowCount(wizard, "KWLst") == 3 &&
           driver.GetCellText(wizard, "KWLst", 0, 0) == "TEA01";
  }));
  Picture(wizard, "journey-chart-keyboard-search");
  ASSERT_TRUE(hands->Key("Return"));
  ASSERT_TRUE(driver.WaitFor(
      [&] { return !wizard->IsWindowVisible() && ReadChart(chart).code == "TEA01" && ReadChart(chart).settled; }));
  Picture(main, "journey-chart-after-search");
  ASSERT_TRUE(ClickOn(main, "btn.close"));
  ASSERT_TRUE(AnswerBoxByHand(IDYES));
  EXPECT_TRUE(WaitForAppEnd());
}
