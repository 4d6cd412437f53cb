#include <filesystem>

#include "SpotFixture.h"
#include "shell/spot/SpotMainContent.h"

using SpotMainContentTest = SpotFixture;

TEST_F(SpotMainContentTest, AQuoteRepricesThePositionsAndTheFundsBarShowsTheSameProfit) {
  const auto warn = std::filesystem::temp_directory_path() / ("spot_content_" + std::to_string(::getpid()) + ".ini");
  stuCodeInfo& ag = AddGoods("AG", "白银", 10, 0);
  Quote(ag, "101.50", "101.00", 0);
  session.m_vecHoldOrders.Replace(Position(1, "AG", 'b', 0.333, 10000));
  session.m_vecHoldOrders.Replace(Position(2, "AG", 's', 0.667, 10000));
  session.m_stUserFund.iBalance = 1000000;
  session.m_stUserFund.iUsed = 200000;
  CDlgBase* dlg = Window();
  stuSpotMainConfig config;
  config.screenWidth = 1280;
  config.splitX = 1280;
  config.warnFile = warn.string();
  CSpotMainContent content(session, dlg, config);
  content.Init();

  Quote(ag, "102.37", "101.91", 0);
  content.RefreshQuotes();
  CDuiGridCtrl* pos = Grid(dlg, "gridctrl_order");
  const std::string total = pos->GetSubItemText(2, 14);
  auto* bar = dynamic_cast<CControlBaseFont*>(dlg->GetControl("浮动盈亏"));
  EXPECT_EQ(bar->GetTitle(), total);
  EXPECT_EQ(Grid(dlg, "gridctrl_quote")->GetSubItemText(0, 3), "102.37");
  EXPECT_EQ(pos->GetSubItemText(0, 11), "102.37");

  content.closing = true;
  Quote(ag, "90.00", "89.50", 1);
  content.RefreshQuotes();
  EXPECT_EQ(Grid(dlg, "gridctrl_quote")->GetSubItemText(0, 3), "102.37");
  std::filesystem::remove(warn);
}
