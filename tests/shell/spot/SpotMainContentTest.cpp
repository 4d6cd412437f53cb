/*
 * Runs the spot window's content as a whole: a session with goods, orders and funds, the dialog,
 * and CSpotMainContent between them. A test changes the quotes in the session first and then calls
 * a refresh, which carries the new prices into the quote list, the positions, the funds bar and
 * the alerts. Results are read back from the grids, from the painted picture or from the alert
 * counters. Each test has its own alert file in the temporary folder, named with the process id,
 * and removes it at the end.
 */
#include <filesystem>
#include <functional>
#include <vector>

#include "SpotFixture.h"
#include "shell/spot/SpotMainContent.h"

using SpotMainContentTest = SpotFixture;

TEST_F(SpotMainContentTest, AQuoteRepricesThePositionsAndTheFundsBarShowsTheSameProfit) {
  const auto warn = std::filesystem::temp_directory_path() / ("spot_content_" + std::to_string(::getpid()) + ".ini");
  stuCodeInfo& ag = AddGoods("AG", "白银", 10, 0);
  Quote(ag, "101.50", "101.00", 0);
  // The odd amounts give profits of more than two decimals: a move of 2.37 on 0.333 lots of 10 is
  // 7.8921. Grid and bar therefore agree only if both round in the same way.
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

  // Quote changes the goods in the session only; nothing on the window moves until RefreshQuotes.
  Quote(ag, "102.37", "101.91", 0);
  content.RefreshQuotes();
  CDuiGridCtrl* pos = Grid(dlg, "gridctrl_order");
  // Two positions fill rows 0 and 1, so row 2 holds their totals.
  const std::string total = pos->GetSubItemText(2, 14);
  auto* bar = dynamic_cast<CControlBaseFont*>(dlg->GetControl("浮动盈亏"));
  EXPECT_EQ(bar->GetTitle(), total);
  EXPECT_EQ(Grid(dlg, "gridctrl_quote")->GetSubItemText(0, 3), "102.37");
  EXPECT_EQ(pos->GetSubItemText(0, 11), "102.37");

  // Once closing is set a refresh does nothing: the goods are at 90.00 now, but the list keeps
  // 102.37.
  content.closing = true;
  Quote(ag, "90.00", "89.50", 1);
  content.RefreshQuotes();
  EXPECT_EQ(Grid(dlg, "gridctrl_quote")->GetSubItemText(0, 3), "102.37");
  std::filesystem::remove(warn);
}

// A burst repaints only what its rows and cells damage; the window's kept
// picture then shows every new price as a whole repaint would.
TEST_F(SpotMainContentTest, ABurstOfQuotesLeavesNothingStaleOnTheScreen) {
  const auto warn = std::filesystem::temp_directory_path() /
                    ("spot_burst_" + std::to_string(::getpid()) + ".ini");
  stuCodeInfo& ag = AddGoods("AG", "白银", 10, 0);
  stuCodeInfo& au = AddGoods("AU", "黄金", 1, 1);
  Quote(ag, "101.50", "101.00", 0);
  Quote(au, "398.20", "397.80", 0);
  session.m_vecHoldOrders.Replace(Position(1, "AG", 'b', 2, 10000));
  // A pending order made from the position helper: no holding price, one lot ordered at 40300,
  // which is 403.00 at two decimals.
  stuOrder pending = Position(2, "AU", 's', 1, 0);
  pending.dbOrderAmount = 1;
  pending.iOrderPrice = 40300;
  pending.eOrderMode = '5';
  pending.eOrderStatus = '1';
  session.m_vecPendingOrders.Replace(pending);
  CDlgBase* dlg = Window();
  stuSpotMainConfig config;
  config.screenWidth = config.splitX = 1280;
  config.warnFile = warn.string();
  CSpotMainContent content(session, dlg, config);
  content.Init();
  dlg->ShowWindow(SW_SHOW);
  CDuiWindowSurface surface;
  // Takes the first full picture, so each later repaint has only the damage of its own burst to
  // draw.
  surface.Repaint(*dlg);

  struct Burst {
    const char* what;
    std::function<void()> quote;
    // Pointers rather than copies, because the prices change only when the burst's quote function
    // runs.
    std::vector<const stuCodeInfo*> rows;
  } bursts[] = {
      {"a position's goods rises", [&] { Quote(ag, "102.37", "101.91", 0); }, {&ag}},
      {"a pending order's goods falls", [&] { Quote(au, "396.10", "395.70", 1); }, {&au}},
      {"both move at once",
       [&] {
         Quote(ag, "100.05", "99.60", 1);
         Quote(au, "399.00", "398.60", 0);
       },
       {&ag, &au}},
  };
  for (const Burst& b : bursts) {
    SCOPED_TRACE(b.what);
    b.quote();
    std::vector<stuCodeInfo> rows;
    // Copied after b.quote(), so that the rows handed over carry the new prices.
    for (const stuCodeInfo* g : b.rows) rows.push_back(*g);
    content.RefreshQuotes(rows);
    // A refresh that damaged nothing would leave an old picture, so some repaint is required
    // before the pixels are compared.
    EXPECT_FALSE(surface.Repaint(*dlg).empty());
    EXPECT_EQ(StalePixels(surface, dlg), 0);
  }
  EXPECT_EQ(Grid(dlg, "gridctrl_quote")->GetSubItemText(0, 3), "100.05");
  KeepPicture(surface.GetBitmap(), "spot_quote_burst");
  std::filesystem::remove(warn);
}

// For a client the refreshes check the alerts: the funds bar the account's,
// the quotes the goods prices; each fires once while its condition holds.
TEST_F(SpotMainContentTest, RefreshesRaiseEachHoldingAlertOnce) {
  const auto dir = std::filesystem::temp_directory_path() / ("spot_alerts_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  stuCodeInfo& ag = AddGoods("AG", "白银", 10, 0);
  Quote(ag, "101.50", "101.00", 0);
  session.m_stUserFund.iBalance = 1000000;
  stuSpotMainConfig config;
  config.warnFile = (dir / "Warn.ini").string();
  {
    // The store lives only inside this block, so it is gone before the content opens the same
    // file.
    CWarnStore setup(config.warnFile);
    stuWarnInfo worth;
    worth.WarnType = 2;
    worth.WarnItem = "净值";
    worth.WarnCondition = ">";
    worth.WarnConditionValue = "5000";
    stuWarnInfo price;
    price.WarnItem = "白银";
    price.WarnCondition = "买价>=";
    price.WarnConditionValue = "101.5";
    price.WarnMode = 1;
    ASSERT_TRUE(setup.AddWarn(worth));
    ASSERT_TRUE(setup.AddWarn(price));
  }
  CSpotMainContent content(session, Window(), config);
  content.Init();
  // Init already checks the account: 1000000 is 10000.00, above the 5000 asked for.
  EXPECT_EQ(content.Warns().FindWarn(0)->iCount, 1);  // net worth 10000.00
  // The price alert looks at the buy price, 101.00 so far. The sell price of 101.50 would already
  // have met it.
  EXPECT_EQ(content.Warns().FindWarn(1)->iCount, 0);
  Quote(ag, "102.37", "101.91", 0);
  // Two rounds under unchanged conditions: the buy price of 101.91 now meets 101.5 and raises its
  // alert in the first, and the second must add nothing to either count.
  for (int round = 0; round < 2; ++round) {
    content.RefreshQuotes();
    content.RefreshFundsPanel();
  }
  EXPECT_EQ(content.Warns().FindWarn(0)->iCount, 1);
  EXPECT_EQ(content.Warns().FindWarn(1)->iCount, 1);
  std::filesystem::remove_all(dir);
}
