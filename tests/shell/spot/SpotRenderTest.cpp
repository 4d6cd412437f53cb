// The spot window's content drawn headless: prices and profits in their
// colours, numbers right-aligned. KORVANE_PNG_DIR keeps the picture.
#include <cstdlib>
#include <filesystem>

#include "SpotFixture.h"
#include "dui/DuiBackend.h"
#include "shell/spot/FundsPanel.h"
#include "shell/spot/OrderGridColumns.h"
#include "shell/spot/OrderGrids.h"
#include "shell/spot/QuoteList.h"

using SpotRenderTest = SpotFixture;

// Fills the session with goods, quotes, positions and one pending order, builds the grids and
// funds view from it, then paints the window twice: once to a recorder whose operations are
// checked, once to a bitmap.
TEST_F(SpotRenderTest, GridsFundsAndQuotesDrawInTheirColours) {
  stuCodeInfo& ag = AddGoods("AG", "白银", 10, 0);
  stuCodeInfo& au = AddGoods("AU", "黄金", 1, 1);
  AddGoods("CU", "铜", 5, 2);
  Quote(ag, "101.50", "101.00", 0);
  Quote(au, "398.20", "397.80", 1);
  // Silver bought at 100.00 and now at 101.50 gives the profit looked for below: 1.50 times 2 lots
  // times a contract size of 10 is 30.00.
  session.m_vecHoldOrders.Replace(Position(1001, "AG", 'b', 2, 10000));
  session.m_vecHoldOrders.Replace(Position(1002, "AU", 'b', 1, 40000));
  session.m_vecHoldOrders.Replace(Position(1003, "AU", 's', 3, 40010));
  // Starts as a position with price 0; the fields set next make it a pending order, which goes
  // into its own list.
  stuOrder pending = Position(2001, "AG", 's', 1, 0);
  pending.dbOrderAmount = 1;
  pending.iOrderPrice = 10300;
  pending.eOrderMode = '5';
  pending.eOrderStatus = '1';
  session.m_vecPendingOrders.Replace(pending);

  CDlgBase* dlg = Window();
  InitQuoteList(Grid(dlg, "gridctrl_quote"), session, {true, 1280, 1280, 0, 1});
  UpdateQuoteListRow(Grid(dlg, "gridctrl_quote"), "AG", "101.50", "101.00", "102.00", "99.00", "10:15:00", 0);
  UpdateQuoteListRow(Grid(dlg, "gridctrl_quote"), "AU", "398.20", "397.80", "401.00", "396.00", "10:15:00", 1);
  // The columns are laid out before FillGrids puts rows into them.
  InitOrderGridColumns(dlg, {true, 1280, 1280, 0, 0, 0});
  CSpotOrderGrids grids(session, CSpotOrderGrids::FindGrids(dlg, true), true);
  grids.FillGrids();
  session.m_stUserFund.iBalance = 1000000;
  session.m_stUserFund.iUsed = 200000;
  session.m_stUserFund.dbCustomerBailCallLevel = 100;
  session.m_stUserFund.dbCustomerStopOutLevel = 50;
  ShowFundsView(dlg, ComputeFundsView(session.m_stUserFund, {true, 3, 0, 0}));
  dlg->ShowWindow(SW_SHOW);

  // Keeps drawing operations instead of pixels, so colour and alignment can be checked for one
  // piece of text.
  gfx::RecordingCanvas rec;
  dlg->Paint(rec);
  // Without these flags the loop would pass when the expected texts were never drawn at all.
  bool rise = false, fall = false;
  for (const auto& op : rec.Ops()) {
    if (op.kind != "text") continue;
    // Hidden 1-pixel columns (charges, deferral fees) draw no text over their neighbours.
    EXPECT_GT(op.rect.w, 0.0f) << op.text;
    if (op.text == "30.00") {  // the silver position's profit
      rise = true;
      EXPECT_EQ(op.color, gfx::Color::Rgb(255, 0, 0));
      EXPECT_EQ(op.format.h, gfx::HAlign::Right);
    }
    // The height limit keeps out the same price drawn further down the window.
    if (op.text == "398.20" && op.rect.y < 200) {  // gold fell, in the quote list
      fall = true;
      EXPECT_EQ(op.color, gfx::Color::Rgb(0, 255, 0));
      EXPECT_EQ(op.format.h, gfx::HAlign::Right);
    }
  }
  EXPECT_TRUE(rise);
  EXPECT_TRUE(fall);

  auto bmp = CHeadlessBackend::RenderWindow(dlg);
  ASSERT_NE(bmp, nullptr);
  const char* keep = std::getenv("KORVANE_PNG_DIR");
  // The process id keeps test processes running side by side from overwriting each other's
  // picture.
  const std::string path = (keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path()) /
                           ("spot_main_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(driver.SaveWindowPng(dlg, path));
  if (keep == nullptr) std::filesystem::remove(path);
}
