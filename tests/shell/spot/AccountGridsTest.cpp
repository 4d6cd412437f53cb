/*
 * Fills the grids of the account window from session records and checks the resulting texts,
 * colours, row order and totals. Each test puts records into the session, calls a fill function on
 * a grid of "dlg_account" and reads the cells back. Amounts enter as whole hundredths and are
 * shown with two decimals. The last test follows tab selection instead, checking where the marker
 * lands and whether a request was sent.
 */
#include "SpotFixture.h"
#include "shell/spot/AccountGrids.h"
#include "shell/spot/SpotTexts.h"

namespace {

class AccountGridsTest : public SpotFixture {
 protected:
  void SetUp() override {
    // The base fixture goes first, since Window() and the session used by the tests come from it.
    SpotFixture::SetUp();
    dlg = Window("dlg_account");
  }
  static Color ColorOf(CDuiGridCtrl* g, int r, int c) {
    GridItemInfo info;
    g->GetCellInfo(r, c, info);
    return info.color;
  }
  CDlgBase* dlg = nullptr;
};

}  // namespace

TEST_F(AccountGridsTest, FundFlowRowsTypesAndTotal) {
  CDuiGridCtrl* grid = Grid(dlg, "gridctrl_funds");
  FillFundFlowGrid(grid, session);
  // With no records the grid still has its total row, neutral in colour.
  ASSERT_EQ(grid->GetRowCount(), 1);
  EXPECT_EQ(grid->GetSubItemText(0, 1), "0.00");
  EXPECT_EQ(ColorOf(grid, 0, 1), kFlatColor);

  struct Case {
    char type;
    const char* label;
  } cases[] = {{0, "其它"}, {'1', "入金"}, {'6', "支付手续费"}, {'G', "红冲"}, {'P', "支取银行手续费"}, {'Z', ""}};
  for (const Case& c : cases) {
    stuUserFundFlow f;
    f.eFundFlowType = c.type;
    // Six records of 1000 hundredths, 10.00 each, make the 60.00 expected in the total row.
    f.iChangeFund = 1000;
    f.iBalance = 500000;
    f.iChangeSn = 7;
    f.szChangeTime = "2026-12-17 10:00:00";
    session.m_vecFundFlows.push_back(f);
  }
  FillFundFlowGrid(grid, session);
  // Six records and one total. The earlier total row is gone, so a fill replaces the contents
  // rather than adding to them.
  ASSERT_EQ(grid->GetRowCount(), 7);
  for (int r = 0; r < 6; ++r) EXPECT_EQ(grid->GetSubItemText(r, 3), cases[r].label) << r;
  EXPECT_EQ(grid->GetSubItemText(0, 2), "5000.00");
  EXPECT_EQ(grid->GetSubItemText(6, 0), "合计：");
  EXPECT_EQ(grid->GetSubItemText(6, 1), "60.00");
  EXPECT_EQ(ColorOf(grid, 6, 1), kRiseColor);
}

TEST_F(AccountGridsTest, FundsInAndOutCountWithTheirSigns) {
  // Type '3' adds, '4' subtracts and '9' is listed without counting: 1000.00 - 300.00 = 700.00,
  // where the 50.00 of the third record would have shown.
  for (auto [type, amount] : {std::pair<char, int64_t>{'3', 100000}, {'4', 30000}, {'9', 5000}}) {
    stuUserInOutFund r;
    r.eInoutType = type;
    r.iAmount = amount;
    r.eExchStatus = '2';
    session.m_vecInOutFunds.push_back(r);
  }
  CDuiGridCtrl* grid = Grid(dlg, "gridctrl_moneyinout");
  FillMoneyInOutGrid(grid, session);
  ASSERT_EQ(grid->GetRowCount(), 4);
  EXPECT_EQ(grid->GetSubItemText(1, 1), "出金");
  EXPECT_EQ(grid->GetSubItemText(1, 2), "-300.00");
  EXPECT_EQ(grid->GetSubItemText(2, 1), "其它");
  EXPECT_EQ(grid->GetSubItemText(0, 3), "支付完成");
  EXPECT_EQ(grid->GetSubItemText(3, 2), "700.00");
}

TEST_F(AccountGridsTest, NoticesNewestFirstAndGoodsWithTheirRights) {
  // Filed out of order on purpose: the rows must come out as 9, 5, 3, which puts the unread notice
  // 5 in row 1.
  for (int id : {3, 9, 5}) {
    stuUserNotice n;
    n.iNoticeId = id;
    n.eNoticetype = id == 9 ? '1' : '2';
    n.eNoticeStatus = id == 5 ? '0' : '1';
    n.ssTitle = "公告" + std::to_string(id);
    session.m_vecNoticeTitles.push_back(n);
  }
  CDuiGridCtrl* notices = Grid(dlg, "gridctrl_notice");
  FillNoticeGrid(notices, session);
  ASSERT_EQ(notices->GetRowCount(), 3);
  EXPECT_EQ(notices->GetSubItemText(0, 0), "9");
  EXPECT_EQ(notices->GetSubItemText(0, 3), "必读");
  EXPECT_EQ(notices->GetSubItemText(1, 5), "未读");
  // The fill sorts the session's own list and not just the rows, so row numbers and list positions
  // agree afterwards.
  EXPECT_EQ(session.m_vecNoticeTitles.front().iNoticeId, 9);

  AddGoods("CU", "铜", 5, 1).iTradeRight = 6;
  AddGoods("AG", "白银", 10, 0).iTradeRight = 15;
  AddGoods("AU", "黄金", 1, 1).iTradeRight = 3;  // the same display number: both listed
  CDuiGridCtrl* goods = Grid(dlg, "gridctrl_goodsinfo");
  // The returned code is not that of the top row: AG, with display number 0, stands first, as its
  // unit of 10.00 in row 0 shows.
  EXPECT_EQ(FillGoodsInfoGrid(goods, session), "AU");
  ASSERT_EQ(goods->GetRowCount(), 3);
  EXPECT_EQ(goods->GetSubItemText(0, 7), "全部交易");
  EXPECT_EQ(goods->GetSubItemText(2, 7), "仅卖出");
  EXPECT_EQ(goods->GetSubItemText(1, 7), "");
  EXPECT_EQ(goods->GetSubItemText(0, 6), "10.00");
}

TEST_F(AccountGridsTest, TabMarkerAndFirstShowRequests) {
  struct Case {
    // Tabs are 91 pixels apart. Tab 8 would start at 8 * 91 = 728; dispGoods 1 and delivery 0 each
    // move it one place left, giving 637 and then 546. Tab 4 stays at 4 * 91 = 364, so the places
    // that drop out lie after it.
    int index, dispGoods, delivery, left;
  } cases[] = {{8, 1, 1, 637}, {8, 1, 0, 546}, {8, 0, 1, 728}, {4, 1, 0, 364}, {0, 0, 1, 0}};
  dlg->ShowWindow(SW_SHOW);
  for (const Case& c : cases) {
    ASSERT_EQ(OnGridTabSelect(dlg, session, c.index, {c.dispGoods, c.delivery}), c.index);
    EXPECT_EQ(dlg->GetControl("tabselect")->GetRect(), (CRect{c.left, 30, c.left + 90, 36})) << c.index;
  }
  // The notices are asked for while their answer has not come, then no more.
  session.m_dwTradeReqTick = 0;
  // A tick that is no longer 0 is the trace of a request having been sent.
  OnGridTabSelect(dlg, session, 9, {});
  EXPECT_NE(session.m_dwTradeReqTick, 0u);
  session.m_dwTradeReqTick = 0;
  session.m_iNoticeDirty = 0;
  OnGridTabSelect(dlg, session, 9, {});
  EXPECT_EQ(session.m_dwTradeReqTick, 0u);
}
