// The issue-market store's view of the main window's chart control: its
// records reach the chart and come back as they went in.
#include <gtest/gtest.h>

#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "session/sl/SlChart.h"
#include "shell/ChartControl.h"
#include "shell/SlChartView.h"
#include "skin/EmbeddedSkin.h"

// Builds the client's main window from the skin for each test and wraps its chart control in the
// view under test. A quote row is written through the view and read back from the chart. The chart
// control is registered before the window is created, and the window is removed before the system
// is released.
class SlChartViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterKorvaneSkin();
    new DuiSystem(nullptr, 0, kEmbeddedSkinName, 1115, 102, "");
    RegisterChartControl();
    dlg = DuiSystem::CreateDialogByName("dlg_main");
    ASSERT_NE(dlg, nullptr);
  }
  void TearDown() override {
    // TearDown also runs when SetUp failed, and dlg may then still be null.
    if (dlg != nullptr) DuiSystem::RemoveDialog(dlg);
    DuiSystem::Release();
  }
  CDlgBase* dlg = nullptr;
};

TEST_F(SlChartViewTest, RowsAndViewsPassThroughToTheChart) {
  // A control that is not the chart yields no view, and neither does null.
  EXPECT_EQ(MakeSlChartView(dlg->GetControl("Tree1")), nullptr);
  EXPECT_EQ(MakeSlChartView(nullptr), nullptr);
  auto view = MakeSlChartView(dlg->GetControl("SLChart"));
  ASSERT_NE(view, nullptr);

  view->SetChartType(4);
  EXPECT_EQ(view->GetChartType(), 4);

  stuSlQuoteRow row;
  row.strCode = "SL01";
  row.strName = "发售一号";
  row.cDecimals = 2;
  row.dbStock = 1000;
  row.quote.strCode = "SL01";
  row.quote.uiPreClose = 1000;
  row.quote.uiLast = 1025;
  row.quote.dbVolume = 30;
  row.quote.iDepthLevels = 1;
  // With one depth level the bid sits in slot 0 and the ask in slot 1, so below BidLevel gives
  // price 1020 and AskLevel volume 7.
  row.quote.depth[0] = {1020, 5};
  row.quote.depth[1] = {1030, 7};
  view->UpdateQuoteRow(row);
  stuSlQuoteRow back;
  ASSERT_TRUE(view->GetGoodsRecord("SL01", back));
  EXPECT_EQ(back.strName, "发售一号");
  EXPECT_EQ(back.quote.uiLast, 1025u);
  EXPECT_EQ(back.quote.uiPreClose, 1000u);
  EXPECT_EQ(BidLevel(back.quote.depth, 0).uiPrice, 1020u);
  EXPECT_EQ(AskLevel(back.quote.depth, 0).dbVolume, 7);
  EXPECT_FALSE(view->GetGoodsRecord("NONE", back));
  // A goods quote renames a row the list holds and keeps its quote.
  row.strName = "发售一号A";
  // Zeroed on purpose: had OnGoodsQuote taken over the quote, the last price would read back as 0,
  // not 1025.
  row.quote.uiLast = 0;
  view->OnGoodsQuote(row);
  ASSERT_TRUE(view->GetGoodsRecord("SL01", back));
  EXPECT_EQ(back.strName, "发售一号A");
  EXPECT_EQ(back.quote.uiLast, 1025u);
}
