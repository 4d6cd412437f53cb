// The spot history dialog on the carried skin, filled from the session's
// history answers without a link.
#include <gtest/gtest.h>

#include <filesystem>

#include "account/DuiHistoryDlg.h"
#include "dialogs/ListingForms.h"
#include "dui/DlgBase.h"
#include "dui/DuiDriver.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiSystem.h"
#include "session/CodeInfo.h"
#include "session/DataProcess.h"
#include "skin/EmbeddedSkin.h"

namespace {

// Stands in for the network by writing answers straight into the session. The session comes from
// GetInstance and is not built here, so each test assigns or clears the vectors it looks at.
class HistoryDlg : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("KORVANE_HEADLESS", "1", 1);
    RegisterKorvaneSkin();
    // The pointer is not kept; TearDown ends the system through the static Release.
    new DuiSystem(nullptr, 0, kEmbeddedSkinName, 1115, 102, "");
    dlg = DuiSystem::CreateDialogByName("dlg_history");
    ASSERT_NE(dlg, nullptr);
    session = CDataProcess::GetInstance();
    std::lock_guard<base::CriticalSection> lock(session->m_csData);
    auto info = std::make_unique<stuCodeInfo>();
    // AG is the code the tests rely on being known; the two decimals make a price of 512000 show
    // as 5120.00.
    info->strName = "白银";
    info->iMinDecimal = 2;
    session->m_mapCodeInfo["AG"] = std::move(info);
    session->m_strType = "1";
  }
  void TearDown() override {
    // The handler goes first, while the dialog system behind its dialog is still up.
    handler.reset();
    DuiSystem::Release();
  }
  // The name must belong to a grid of the layout, as the result of the cast is dereferenced at
  // once.
  CDuiGridCtrl& Grid(const char* name) { return *dynamic_cast<CDuiGridCtrl*>(dlg->GetControl(name)); }
  // Orders have to be in the session before this call if a test reads their grid without
  // OnHistoryReply, because OnInit already fills it.
  void Open() {
    handler = std::make_unique<CDuiHistoryDlg>();
    handler->SetDialog(dlg);
    handler->OnInit();
  }

  CDlgBase* dlg = nullptr;
  CDataProcess* session = nullptr;
  std::unique_ptr<CDuiHistoryDlg> handler;
};

// Profit and charge are in hundredths: 12345 shows as 123.45, and the fixed charge of 150 adds
// 1.50 per order to the totals.
stuOrder Order(const char* code, double closeAmount, double plHundredths) {
  stuOrder o;
  o.szGoodsCode = code;
  o.eDirection = 'b';
  o.iOpensn = 17;
  o.iOrderPrice = 512000;
  o.dbCloseAmount = closeAmount;
  o.iPl = plHundredths;
  o.iOpenCharge = 150;
  return o;
}

}  // namespace

TEST_F(HistoryDlg, AnOrderOfUnknownGoodsHasNoRowButCountsInTheTotals) {
  {
    std::lock_guard<base::CriticalSection> lock(session->m_csData);
    session->m_vecHisOrders = {Order("AG", 2, 12345), Order("ZZ", 3, -20000)};
  }
  Open();
  CDuiGridCtrl& g = Grid("gridctrl_closeorder");
  EXPECT_EQ(g.GetColumnCount(), 18);
  // One row for AG and one for the totals; ZZ has no goods entry and so no row.
  ASSERT_EQ(g.GetRowCount(), 2);
  EXPECT_EQ(g.GetSubItemText(0, 0), "AG");
  EXPECT_EQ(g.GetSubItemText(0, 1), "白银");
  EXPECT_EQ(g.GetSubItemText(0, 4), "5120.00");
  EXPECT_EQ(g.GetSubItemText(0, 12), "123.45");
  EXPECT_EQ(g.GetSubItemText(1, 0), "合计：");
  // The sums include the hidden order: 2 + 3 = 5 lots, 123.45 - 200.00 = -76.55, and two charges
  // of 1.50 make 3.00.
  EXPECT_EQ(g.GetSubItemText(1, 9), "5.00");
  EXPECT_EQ(g.GetSubItemText(1, 12), "-76.55");
  EXPECT_EQ(g.GetSubItemText(1, 13), "3.00");
  GridItemInfo cell;
  ASSERT_TRUE(g.GetCellInfo(1, 12, cell));
  EXPECT_EQ(cell.color, Color::Argb(0xFF, 0x00, 0xFF, 0x00));  // a loss is green
}

TEST_F(HistoryDlg, TotalsAddUpToTheCentAtAnySize) {
  // A single-precision sum loses the cents from about 131,072 on.
  {
    std::lock_guard<base::CriticalSection> lock(session->m_csData);
    session->m_vecHisOrders.clear();
    // Three times 131072.01 must give 393216.03; the odd cent in each order shows up any rounding
    // on the way.
    for (int i = 0; i < 3; ++i) session->m_vecHisOrders.push_back(Order("AG", 1, 13107201));
    stuUserFundFlow f;
    f.szChangeTime = "2026-12-16 09:30:00";
    // Doubled, this is 1801439850948198 hundredths, still below the 2^53 up to which a double
    // holds every whole number, so the sum is exact.
    f.iChangeFund = 900719925474099.0;  // 9,007,199,254,740.99
    session->m_vecHisFundFlows = {f, f};
    stuUserInOutFund in, out;
    // Type '3' counts as money in and '4' as money out. The second is stored as a positive 1 but
    // shown as -0.01, and the total is 5000000000001 - 1 hundredths.
    in.eInoutType = '3';
    in.iAmount = 5000000000001;
    out.eInoutType = '4';
    out.iAmount = 1;
    session->m_vecHisInOutFunds = {in, out};
  }
  Open();
  handler->OnHistoryReply();
  CDuiGridCtrl& orders = Grid("gridctrl_closeorder");
  EXPECT_EQ(orders.GetSubItemText(orders.GetRowCount() - 1, 12), "393216.03");
  CDuiGridCtrl& flows = Grid("gridctrl_funds");
  ASSERT_EQ(flows.GetRowCount(), 3);
  EXPECT_EQ(flows.GetSubItemText(2, 1), "18014398509481.98");
  CDuiGridCtrl& inout = Grid("gridctrl_moneyinout");
  ASSERT_EQ(inout.GetRowCount(), 3);
  EXPECT_EQ(inout.GetSubItemText(1, 2), "-0.01");
  EXPECT_EQ(inout.GetSubItemText(2, 2), "50000000000.00");
}

// The totals row is there even when nothing came back, so an empty grid has one row and not none.
TEST_F(HistoryDlg, AnEmptyAnswerShowsOnlyTheTotals) {
  {
    std::lock_guard<base::CriticalSection> lock(session->m_csData);
    session->m_vecHisOrders.clear();
    session->m_vecHisFundFlows.clear();
    session->m_vecHisInOutFunds.clear();
  }
  Open();
  handler->OnHistoryReply();
  const struct {
    const char* grid;
    int column;
  } cases[] = {{"gridctrl_closeorder", 12}, {"gridctrl_funds", 1}, {"gridctrl_moneyinout", 2}};
  for (const auto& c : cases) {
    CDuiGridCtrl& g = Grid(c.grid);
    ASSERT_EQ(g.GetRowCount(), 1) << c.grid;
    EXPECT_EQ(g.GetSubItemText(0, 0), "合计：") << c.grid;
    EXPECT_EQ(g.GetSubItemText(0, c.column), "0.00") << c.grid;
  }
  GridItemInfo cell;
  ASSERT_TRUE(Grid("gridctrl_funds").GetCellInfo(0, 1, cell));
  // A total of zero gets the same green as a loss.
  EXPECT_EQ(cell.color, Color::Argb(0xFF, 0x00, 0xFF, 0x00));
}

TEST_F(HistoryDlg, EveryColumnTitleFitsAndTheLastColumnIsReachedBySideways) {
  {
    std::lock_guard<base::CriticalSection> lock(session->m_csData);
    session->m_vecHisOrders = {Order("AG", 2, 12345)};
  }
  Open();
  // Shown and laid out first, since the column widths and the scroll bar are read from the
  // laid-out grid.
  dlg->ShowWindow(SW_SHOW);
  dlg->LayoutControls();
  CDuiGridCtrl& g = Grid("gridctrl_closeorder");
  const gfx::Font font{"WenQuanYi Micro Hei", 12};
  int total = 0;
  for (int c = 0; c < g.GetColumnCount(); ++c) {
    GridColumnInfo column;
    ASSERT_TRUE(g.GetColumnInfo(c, column));
    const int shown = g.GetShownColumnWidth(c);
    total += shown;
    // Columns of at most 4 pixels are left out of the title check, but their width still counts in
    // total.
    if (column.width > 4) { EXPECT_GE(shown, int(gfx::MeasureTextLayout(column.title, font).w)) << column.title; }
  }
  // Wider than the grid: a bar at its bottom takes the view to the last column.
  const CRect bar = g.GetHScrollRect();
  ASSERT_GT(bar.Width(), 0);
  CDuiDriver driver;
  // Starts 30 pixels inside the bar and ends 200 beyond it, so the view has to stop at its limit.
  // There the scroll offset plus the visible width equals the sum of all columns, which puts the
  // last one fully in view.
  ASSERT_TRUE(driver.Drag(dlg, bar.left + 30, (bar.top + bar.bottom) / 2, bar.right + 200, (bar.top + bar.bottom) / 2));
  EXPECT_EQ(g.GetScrollLeft() + bar.Width(), total);
  ASSERT_TRUE(driver.SaveWindowPng(dlg, (std::filesystem::temp_directory_path() / "korvane-history-grid.png").string()));
}

TEST(FileStamp, IsTheLocalTimeAsDigits) {
  // The stamp uses local time, so the zone is fixed and tzset makes the C library take it up. The
  // moment lies 30605 seconds after midnight UTC, which is 8 h 30 min 5 s and gives the closing
  // digits 083005.
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(FormatFileStamp(1765960205), "20251217083005");
}
