/*
 * Drives the four order grids of the spot window through a real dialog: positions, limit orders,
 * closed orders and deliveries. A test files orders and quotes in the session, then FillGrids
 * rebuilds the rows, RefreshGoodsProfit reprices one commodity, or ApplyOrderAnswer updates the
 * rows of a single order from a copy of the book. Each grid ends with a totals row, so a grid with
 * n orders has n + 1 rows. Profit is stored in the session's records and in the user's fund as
 * well as shown, and the tests hold these against each other.
 */
#include <cstdlib>
#include <mutex>
#include <thread>

#include "SpotFixture.h"
#include "session/PriceFunctions.h"
#include "shell/spot/OrderGridColumns.h"
#include "shell/spot/OrderGrids.h"
#include "shell/spot/SpotTexts.h"

namespace {

class OrderGridsTest : public SpotFixture {
 protected:
  // The columns are set up before any row is filled. A second call replaces the grids object, so a
  // reference returned earlier must not be used after it.
  CSpotOrderGrids& Open(bool client = true, const std::string& layout = "dlg_spot") {
    clientAccount = client;
    dlg = Window(layout);
    InitOrderGridColumns(dlg, {client, 1920, 1200, 1, 0, 0});
    grids = std::make_unique<CSpotOrderGrids>(session, CSpotOrderGrids::FindGrids(dlg, client), client);
    return *grids;
  }
  // A single-order answer with the book as the session holds it now.
  void Answer(CSpotOrderGrids& g, int msgId, int64_t number) {
    // The session has to be changed before this call: the answer carries just a message number and
    // an order number, and the rows follow from what the copied book says about that order.
    g.ApplyOrderAnswer(session.SpotBookCopy(clientAccount), msgId, number);
  }
  CDuiGridCtrl* Pos() { return grids->grids().position; }
  CDuiGridCtrl* Lim() { return grids->grids().limit; }
  static std::string Cell(CDuiGridCtrl* g, int r, int c) { return g->GetSubItemText(r, c); }
  static Color CellColor(CDuiGridCtrl* g, int r, int c) {
    GridItemInfo info;
    g->GetCellInfo(r, c, info);
    return info.color;
  }
  static stuOrder Pending(int number, const std::string& code, char side, double amount, double priceTicks) {
    stuOrder o;
    o.iOpensn = number;
    o.szGoodsCode = code;
    o.eDirection = side;
    o.dbOrderAmount = amount;
    o.iOrderPrice = priceTicks;
    // The order mode follows the side, so the two cannot contradict each other in a test.
    o.eOrderMode = side == 'b' ? '3' : '5';
    o.eOrderStatus = '1';
    // Prices are whole steps of the last decimal: with two decimals, 9900 means 99.00.
    o.iMinDecimal = 2;
    o.iBail = 5000;
    return o;
  }

  CDlgBase* dlg = nullptr;
  bool clientAccount = true;
  std::unique_ptr<CSpotOrderGrids> grids;
};

}  // namespace

TEST_F(OrderGridsTest, EmptyListsLeaveOnlyTheTotalsRows) {
  // Nothing is filed beforehand, so whatever appears comes from the fill itself.
  CSpotOrderGrids& g = Open();
  g.FillGrids();
  for (auto* grid : {g.grids().position, g.grids().limit, g.grids().close, g.grids().delivery}) {
    ASSERT_EQ(grid->GetRowCount(), 1);
    EXPECT_EQ(Cell(grid, 0, 0), "合计：");
  }
  for (int c : {5, 12, 13, 14, 15}) EXPECT_EQ(Cell(Pos(), 0, c), "0.00") << c;
  EXPECT_EQ(Cell(Lim(), 0, 5), "0.00");
  EXPECT_EQ(Cell(Lim(), 0, 14), "0.00");
}

TEST_F(OrderGridsTest, PositionProfitBySideAndPrice) {
  struct Case {
    char side;
    double amount;
    double unit;
    const char* sell;
    const char* buy;
    const char* shown;
    Color color;
  } cases[] = {
      {'b', 2, 10, "101.50", "101.00", "30.00", kRiseColor},   // closed by selling at the sell price
      {'s', 2, 10, "102.00", "101.50", "-30.00", kFallColor},  // closed by buying at the buy price
      {'b', 1, 1, "99.999", "99.00", "0.00", kFlatColor},      // -0.001 never shows as "-0.00", nor in green
      {'b', 3, 10, "100.00", "99.00", "0.00", kFlatColor},
  };
  int number = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // The cases share one session, so the goods and positions of the previous one must go first,
    // or the grid would hold more than one order.
    session.m_mapCodeInfo.clear();
    session.m_vecHoldOrders.Clear();
    stuCodeInfo& goods = AddGoods("AG", "白银", c.unit);
    Quote(goods, c.sell, c.buy);
    session.m_vecHoldOrders.Replace(Position(number++, "AG", c.side, c.amount, 10000));
    CSpotOrderGrids& g = Open();
    g.FillGrids();
    ASSERT_EQ(Pos()->GetRowCount(), 2);
    // The current price is the one the position would be closed at: sell for a bought position,
    // buy for a sold one.
    EXPECT_EQ(Cell(Pos(), 0, 11), c.side == 'b' ? c.sell : c.buy);
    EXPECT_EQ(Cell(Pos(), 0, 14), c.shown);
    EXPECT_EQ(CellColor(Pos(), 0, 14), c.color);
    EXPECT_EQ(Cell(Pos(), 1, 14), c.shown);
  }
}

TEST_F(OrderGridsTest, APositionWithoutQuotesShowsItsHoldingPriceAndNoProfit) {
  AddGoods("AG", "白银");
  session.m_vecHoldOrders.Replace(Position(7, "AG", 'b', 1, 12345));
  CSpotOrderGrids& g = Open();
  g.FillGrids();
  // The holding price stands in for the missing quote, which makes the profit zero instead of the
  // full value of the position.
  EXPECT_EQ(Cell(Pos(), 0, 11), "123.45");
  EXPECT_EQ(Cell(Pos(), 0, 14), "0.00");
  EXPECT_EQ(Cell(Pos(), 1, 14), "0.00");
  EXPECT_EQ(Cell(Pos(), 0, 1), "白银");
  EXPECT_EQ(Cell(Pos(), 0, 4), "买入");
  EXPECT_EQ(Cell(Pos(), 0, 12), "1.50");
  EXPECT_EQ(Cell(Pos(), 0, 15), "200.00");
}

TEST_F(OrderGridsTest, EveryShownProfitIsTheOneRoundedValueOfItsRecord) {
  // Thirds of a lot give profits with fractions of a cent.
  stuCodeInfo& goods = AddGoods("AG", "白银", 10);
  Quote(goods, "101.37", "101.11");
  AddGoods("CU", "铜", 1);
  session.m_vecHoldOrders.Replace(Position(1, "AG", 'b', 0.333, 10000));
  session.m_vecHoldOrders.Replace(Position(2, "AG", 's', 0.667, 10001));
  session.m_vecHoldOrders.Replace(Position(3, "AG", 'b', 1.111, 9999));
  session.m_vecHoldOrders.Replace(Position(4, "CU", 'b', 1, 5000));  // no quote: held at its own price
  CSpotOrderGrids& g = Open();
  int refreshed = 0;
  // Set before the fill, yet the count ends at 1: a fill and one repricing together notify once.
  g.onFloatingProfit = [&] { ++refreshed; };
  g.FillGrids();
  Quote(goods, "101.41", "101.02", 0);
  g.RefreshGoodsProfit("AG", goods.strSell, goods.strBuy, 0, goods.dbAgreeUnit);
  EXPECT_EQ(refreshed, 1);

  double rows = 0;
  for (int r = 0; r < 3; ++r) {
    // Orders 1 to 3 were filed in sequence and fill rows 0 to 2, so the row number gives the order
    // number.
    const stuOrder* o = session.m_vecHoldOrders.Find(r + 1);
    EXPECT_EQ(Cell(Pos(), r, 14), CSpotOrderGrids::ProfitText(o->iPl));
    EXPECT_EQ(o->iPl, Round2(o->iPl));
    // The total adds rounded values. After the new quote the rows are 4.70, -6.74 and 15.78, which
    // make 13.74; the unrounded products would sum to 13.7348 and show 13.73, not matching the
    // rows above.
    rows += o->iPl;
  }
  EXPECT_EQ(Cell(Pos(), 3, 14), "0.00");
  EXPECT_EQ(Cell(Pos(), 4, 14), FormatDecimal(false, Round2(rows), 2));
  // The fund's floating profit is in currency units here. The tiny offset is part of the expected
  // sum and keeps a value just below half a cent from rounding down.
  EXPECT_DOUBLE_EQ(session.m_stUserFund.iFpl, Round2(rows + 1e-8));
  EXPECT_EQ(CellColor(Pos(), 0, 11), kRiseColor);
}

TEST_F(OrderGridsTest, SingleOrderAnswers) {
  stuCodeInfo& goods = AddGoods("AG", "白银", 10);
  Quote(goods, "101.50", "101.00");
  session.m_vecHoldOrders.Replace(Position(11, "AG", 'b', 1, 10000));
  session.m_vecPendingOrders.Replace(Pending(21, "AG", 'b', 2, 9900));
  session.m_vecPendingOrders.Replace(Pending(22, "AG", 's', 1, 10300));
  CSpotOrderGrids& g = Open();
  g.FillGrids();
  ASSERT_EQ(Lim()->GetRowCount(), 3);

  // A modification changes only stop-loss and take-profit of a position.
  stuOrder changed = *session.m_vecHoldOrders.Find(11);
  changed.iSlPrice = 9500;
  changed.iTpPrice = 11000;
  session.m_vecHoldOrders.Replace(changed);
  const std::string profit = Cell(Pos(), 0, 14);
  Answer(g, 80008, 11);
  EXPECT_EQ(Cell(Pos(), 0, 8), "95.00");
  EXPECT_EQ(Cell(Pos(), 0, 10), "110.00");
  EXPECT_EQ(Cell(Pos(), 0, 14), profit);
  EXPECT_EQ(CellColor(Pos(), 0, 14), kRiseColor);

  // A filled limit order arrives as a position: its limit row goes, a position row comes.
  session.m_vecPendingOrders.Remove(21);
  session.m_vecHoldOrders.Replace(Position(21, "AG", 'b', 2, 9900));
  Answer(g, 80034, 21);
  ASSERT_EQ(Pos()->GetRowCount(), 3);
  // The new row goes in above the totals row, which stays last and now counts 1 + 2 = 3 lots.
  EXPECT_EQ(Cell(Pos(), 1, 2), "21");
  EXPECT_EQ(Cell(Pos(), 2, 0), "合计：");
  EXPECT_EQ(Cell(Pos(), 2, 5), "3.00");
  ASSERT_EQ(Lim()->GetRowCount(), 2);
  EXPECT_EQ(Cell(Lim(), 0, 2), "22");
  EXPECT_EQ(Cell(Lim(), 1, 5), "1.00");

  // The same answer again rewrites the row where it stands instead of adding one.
  Answer(g, 80006, 21);
  EXPECT_EQ(Pos()->GetRowCount(), 3);
  EXPECT_EQ(Cell(Pos(), 1, 2), "21");

  // A cancellation removes only its own limit row.
  session.m_vecPendingOrders.Replace(Pending(23, "AG", 'b', 4, 9800));
  // The same message number serves for a new limit order here, a known position above and a closed
  // one below; which grid changes depends on the list that holds the order.
  Answer(g, 80006, 23);
  ASSERT_EQ(Lim()->GetRowCount(), 3);
  session.m_vecPendingOrders.Remove(22);
  // The row goes by order number and not by position: 22 stood first, and 23 moves up into its
  // place. The total falls to the 4 lots that remain.
  Answer(g, 80010, 22);
  ASSERT_EQ(Lim()->GetRowCount(), 2);
  EXPECT_EQ(Cell(Lim(), 0, 2), "23");
  EXPECT_EQ(Cell(Lim(), 1, 5), "4.00");

  // A closed position leaves the position grid for the close grid.
  stuOrder closed = *session.m_vecHoldOrders.Find(11);
  session.m_vecHoldOrders.Remove(11);
  closed.iCloseSn = 901;
  closed.dbCloseAmount = 1;
  closed.iClosePrice = 10150;
  // Hundredths for a closed order, so 1500 shows as 15.00; an open position keeps its profit in
  // currency units.
  closed.iPl = 1500;
  session.m_vecClosedOrders.Replace(closed);
  Answer(g, 80006, 11);
  ASSERT_EQ(Pos()->GetRowCount(), 2);
  // Position 21 moves up from row 1 once 11 has left.
  EXPECT_EQ(Cell(Pos(), 0, 2), "21");
  CDuiGridCtrl* close = g.grids().close;
  ASSERT_EQ(close->GetRowCount(), 2);
  EXPECT_EQ(Cell(close, 0, 9), "901");
  EXPECT_EQ(Cell(close, 0, 13), "15.00");
  EXPECT_EQ(Cell(close, 1, 13), "15.00");
}

TEST_F(OrderGridsTest, OrderNumbersBeyondThirtyTwoBitsNeverMatchTheirLowBits) {
  AddGoods("AG", "白银");
  session.m_vecPendingOrders.Replace(Pending(7, "AG", 'b', 1, 9900));
  CSpotOrderGrids& g = Open();
  g.FillGrids();
  // 4294967303, whose low 32 bits are 7: a comparison cut to 32 bits would take it for the pending
  // order.
  const int64_t wide = (int64_t(1) << 32) + 7;
  g.RemoveOrderRow(2, wide);
  Answer(g, 80010, wide);
  // The book has no order of this number, so the answer must neither add a row nor touch the
  // existing one.
  Answer(g, 80006, wide);
  ASSERT_EQ(Lim()->GetRowCount(), 2);
  EXPECT_FALSE(CSpotOrderGrids::FindOrderRowCopy(Lim(), wide));
  // A copy of the row, so it stays usable after the grid changes.
  const std::optional<GridRowInfo> row = CSpotOrderGrids::FindOrderRowCopy(Lim(), 7);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->items[0].title, "AG");
  // The first argument picks the grid; with 2 it is the limit grid, as the row count below
  // confirms.
  g.RemoveOrderRow(2, 7);
  EXPECT_EQ(Lim()->GetRowCount(), 1);
  EXPECT_FALSE(CSpotOrderGrids::FindOrderRowCopy(Lim(), 7));
}

TEST_F(OrderGridsTest, MemberPositionRowsHaveNoStopsButtonsOrMargin) {
  stuCodeInfo& goods = AddGoods("AG", "白银", 10);
  Quote(goods, "101.50", "101.00");
  stuOrder p = Position(5, "AG", 'b', 1, 10000);
  // A stop-loss is set on purpose: its cell has to stay blank because this is a member, not
  // because there is no value.
  p.iSlPrice = 9000;
  session.m_vecHoldOrders.Replace(p);
  CSpotOrderGrids& g = Open(false, "dlg_spot_member");
  g.FillGrids();
  ASSERT_EQ(Pos()->GetColumnCount(), 17);
  for (int c : {8, 10, 15}) EXPECT_EQ(Cell(Pos(), 0, c), "") << c;
  GridItemInfo cell;
  ASSERT_TRUE(Pos()->GetCellInfo(0, 9, cell));
  // The client's button column is still present, but no control is attached to it.
  EXPECT_EQ(cell.pControl, nullptr);
  EXPECT_EQ(Cell(Pos(), 0, 14), "15.00");
  EXPECT_EQ(Cell(Pos(), 1, 15), "");
  // A member's own floating profit comes from the server, not from the rows.
  EXPECT_EQ(session.m_stUserFund.iFpl, 0);
}

// The grids read copies of the book and the session prices the positions: a
// link thread filing orders and quotes while the window fills and reprices
// races with nothing (run under the thread sanitizer), and the last fill
// shows the records as they ended, priced once.
TEST_F(OrderGridsTest, FillsAndRepricingRunWhileTheSessionFilesOrders) {
  stuCodeInfo& goods = AddGoods("AG", "白银", 10);
  Quote(goods, "101.50", "101.00");
  CSpotOrderGrids& g = Open();
  // High enough for the two threads to overlap many times.
  constexpr int kRounds = 200;
  std::thread link([&] {
    for (int i = 0; i < kRounds; ++i) {
      // Taken anew in each round, so the window thread can get in between rounds but never sees
      // half of one.
      std::lock_guard<base::CriticalSection> lock(session.m_csData);
      // Seven numbers are used over and over with changing side and price, so rows are replaced,
      // removed and added while the grids are being filled.
      session.m_vecHoldOrders.Replace(Position(1 + i % 7, "AG", i % 2 ? 's' : 'b', 1, 10000 + i));
      if (i % 5 == 0) session.m_vecHoldOrders.Remove(1 + (i + 3) % 7);
      session.m_vecPendingOrders.Replace(Pending(100 + i % 3, "AG", 'b', 1, 9900));
      goods.strSell = i % 2 ? "101.60" : "101.50";
    }
  });
  for (int i = 0; i < kRounds / 4; ++i) {
    // No lock is held around these three calls: they have to guard their own access to the
    // session.
    g.FillGrids();
    g.RefreshGoodsProfit("AG", "101.55", "101.05", i % 3, 10);
    // The number may have been removed by the other thread in the meantime; an answer for such an
    // order is part of the test.
    Answer(g, 80006, 1 + i % 7);
  }
  // Joined before the last fill, so the rows describe the final book and the checks below compare
  // settled values.
  link.join();
  g.FillGrids();
  std::lock_guard<base::CriticalSection> lock(session.m_csData);
  ASSERT_EQ(Pos()->GetRowCount(), int(session.m_vecHoldOrders.size()) + 1);
  double sum = 1e-8;
  for (int r = 0; r + 1 < Pos()->GetRowCount(); ++r) {
    // Looked up by the number shown in the row, as the order of the rows after so many
    // replacements is not assumed.
    const stuOrder* o = session.m_vecHoldOrders.Find(std::strtoll(Cell(Pos(), r, 2).c_str(), nullptr, 10));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(Cell(Pos(), r, 14), CSpotOrderGrids::ProfitText(o->iPl)) << r;
    sum += o->iPl;
  }
  // The fund must equal the sum of the rounded records, with the same tiny offset as start value.
  // A position priced twice, or left out, would show here.
  EXPECT_DOUBLE_EQ(session.m_stUserFund.iFpl, Round2(sum));
}
