// The issue-market chart's context menus on the main window's handler: which
// view, hit area and pointer open which menu, and the quick order that the
// price panel's menu opens at the level picked.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "ChartPanelRow.h"
#include "dui/DlgBase.h"
#include "dui/DuiDriver.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"
#include "session/SlDataStore.h"
#include "shell/ChartControl.h"
#include "shell/MainHandler.h"
#include "shell/SlChartView.h"
#include "skin/EmbeddedSkin.h"

namespace {

class IssueChartMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home = (std::filesystem::temp_directory_path() / ("korvane-slmenu-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(home);
    setenv("KORVANE_HOME", home.c_str(), 1);
    setenv("KORVANE_HEADLESS", "1", 1);
    RegisterKorvaneSkin();
    new DuiSystem(nullptr, 0, kEmbeddedSkinName, 1115, 102, "");
    RegisterChartControl();
    dlg = DuiSystem::CreateDialogByName("dlg_main");
    ASSERT_NE(dlg, nullptr);
    dlg->ShowWindow(SW_MAXIMIZE);
    handler = new CDuiHandlerMain();
    handler->SetDialog(dlg);
    handler->SetIssueStore(&store);
    DuiSystem::AddHandler(dlg, handler, "", FALSE);
    handler->OnInit();
  }
  void TearDown() override {
    DuiSystem::Release();
    std::filesystem::remove_all(home);
  }
  // The menu window holding that item, once shown; null otherwise.
  std::shared_ptr<CDlgBase> Menu(const std::string& item) {
    for (const auto& d : DuiSystem::GetAllDialogs())
      if (d->IsWindowVisible() && d->IsTopMost() && d->GetControl(item) != nullptr) return d;
    return nullptr;
  }
  void CloseMenus() {
    for (const auto& d : DuiSystem::GetAllDialogs())
      if (d->IsTopMost() && d.get() != dlg) d->ShowWindow(SW_HIDE);
  }

  std::string home;
  CSlDataStore store;
  CDlgBase* dlg = nullptr;
  CDuiHandlerMain* handler = nullptr;
  CDuiDriver driver;
};

}  // namespace

TEST_F(IssueChartMenuTest, ViewHitAreaAndPointerChooseTheMenu) {
  const struct {
    int view, hitArea;
    int64_t pointer;
    bool quoteOnly;
    const char* item;  // an item of the menu expected, or null for none
  } cases[] = {
      {4, 1, 1, false, "FsMn_Q_IDel"},       {4, 2, 0, false, "FsMn_Q_I1"},        {4, 0, 1, false, nullptr},
      {4, 1, 2, false, nullptr},             {3, 1, 0, false, "item_GsIndexModify"}, {3, 2, 4, false, "item_QkBuy"},
      {3, 2, 4, true, nullptr},              {2, 1, 1, false, nullptr},            {1, 1, 1, false, nullptr},
      {5, 1, 1, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.view) + "/" + std::to_string(c.hitArea) + "/" + std::to_string(c.pointer));
    store.m_bQuoteMode = c.quoteOnly;
    EXPECT_EQ(handler->ShowChartMenu(c.view, c.hitArea, c.pointer), c.item != nullptr);
    if (c.item != nullptr) { EXPECT_NE(Menu(c.item), nullptr); }
    CloseMenus();
  }
  // The time-share's multi-day menu only where the skin offers several days.
  CDataProcess::GetInstance()->m_iShowMultTDate = 1;
  EXPECT_TRUE(handler->ShowChartMenu(2, 1, 1));
  EXPECT_NE(Menu("item_MultTChart5"), nullptr);
  CDataProcess::GetInstance()->m_iShowMultTDate = 0;
}

TEST_F(IssueChartMenuTest, QuickBuyOpensTheDialogAtThePickedLevel) {
  CControlBase* chart = dlg->GetControl("SLChart");
  stuSlQuoteRow row;
  row.strCode = row.quote.strCode = "SL01";
  row.strName = "发售一号";
  row.cDecimals = 2;
  row.quote.depth[0] = {12345, 5};  // buy level 1
  row.quote.depth[1] = {12350, 7};  // sell level 1
  auto view = MakeSlChartView(chart);
  ASSERT_NE(view, nullptr);
  view->UpdateQuoteRow(row);
  ASSERT_TRUE(ShowListRowInRightPanel(chart, "SL01"));
  // The price panel's pointer 4 picks level 3, the first buy level.
  ASSERT_TRUE(handler->ShowChartMenu(3, 2, 4));
  CloseMenus();
  handler->OnDuiMessage(0, "item_QkBuy", MSG_BUTTON_UP, 0, 0);
  CDlgBase* quick = driver.WaitForDialog("dlg_JyQuickOrder");
  ASSERT_NE(quick, nullptr);
  ASSERT_TRUE(driver.WaitForModal(quick));
  // The handler fills the dialog as its run starts, just after it counts as modal.
  ASSERT_TRUE(driver.WaitFor([&] { return driver.GetControlTitle(quick, "Edt3") == "123.45"; }));
  EXPECT_EQ(driver.GetControlTitle(quick, "Edt1"), "SL01");
  EXPECT_EQ(driver.GetControlTitle(quick, "Edt2"), "发售一号");
  EXPECT_EQ(driver.GetControlTitle(quick, "Tex4"), "买入价格");
  ASSERT_TRUE(driver.Click(quick, "btn.close"));
  EXPECT_TRUE(driver.WaitForDialogGone(quick));
}
