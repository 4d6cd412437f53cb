/*
 * Keeps the four order grids in step with the session's book of orders. FillGrids rebuilds them
 * from one book, ApplyOrderAnswer updates the rows and totals touched by one order, and
 * RefreshGoodsProfit rewrites the price and profit cells of one good. A filled grid ends in a
 * totals row, known by its text in column 0, at which row searches stop. m_mutex is taken before
 * any row lock, and since ApplyOrderAnswer calls RefreshGoodsProfit while holding it, it has to be
 * recursive.
 */
#include "shell/spot/OrderGrids.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"
#include "session/PriceFunctions.h"
#include "shell/spot/OrderGridColumns.h"
#include "shell/spot/SpotTexts.h"

namespace {

// Besides being the label, this text is the only mark by which IsTotalsRow tells the totals from
// an order.
constexpr const char* kTotals = "合计：";
constexpr int kOrderColumn = 2;  // every grid's order number
constexpr int kCloseNoColumn = 9;  // the close number of the close and delivery grids

// Takes whole units, unlike Money below, which takes hundredths; the two are not interchangeable.
std::string Qty(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}
std::string Money(double hundredths) { return FormatTicks("0.00", hundredths, 2); }
std::string Price(double ticks, int decimals) { return FormatTicks("", ticks, decimals); }
std::string Num(int64_t n) { return std::to_string(n); }
// A money sum: "0.00" near zero, else currency units at two decimals.
std::string SumText(double hundredths) { return std::fabs(hundredths) <= 1e-8 ? "0.00" : Money(hundredths); }

bool IsTotalsRow(const CDuiGridCtrl* grid, int row) { return grid->GetSubItemText(row, 0) == kTotals; }

// A cell without a leading number reads as 0, as the empty order number of a totals row does.
int64_t CellNumber(const CDuiGridCtrl* grid, int row, int column) {
  return std::strtoll(grid->GetSubItemText(row, column).c_str(), nullptr, 10);
}

// Modes other than '3' to '6' leave the cell blank.
std::string OrderModeText(char mode) {
  switch (mode) {
    case '3': return DuiSystem::ExpandStringRefs("[Limit_Buy]");
    case '4': return DuiSystem::ExpandStringRefs("[Stop_Buy]");
    case '5': return DuiSystem::ExpandStringRefs("[Limit_Sell]");
    case '6': return DuiSystem::ExpandStringRefs("[Stop_Sell]");
    default: return "";
  }
}

// ApplyOrderAnswer treats '2' and '3' as final and takes such an order out of the limit grid.
std::string OrderStatusText(char status) {
  switch (status) {
    case '1': return "未成交";
    case '2': return "已成交";
    case '3': return "已撤销";
    case '4': return "部分成交";
    default: return "";
  }
}

// The current price a pending order is measured against: what the trader
// would pay for a buy, what he would get for a sell.
const std::string& LimitPriceText(const stuOrder& o, const std::string& sell, const std::string& buy) {
  return o.eDirection == 'b' ? buy : sell;
}

}  // namespace

// A grid that the dialog lacks is stored as null, and the methods that use the stored grids test
// for it.
CSpotOrderGrids::Grids CSpotOrderGrids::FindGrids(CDlgBase* dlg, bool client) {
  auto grid = [dlg](const char* name) { return dynamic_cast<CDuiGridCtrl*>(dlg->GetControl(name)); };
  return {grid(PositionGridName(client)), grid(kLimitGridName), grid(CloseGridName(client)), grid(kDeliveryGridName)};
}

// The expanded buy and sell words are kept because RefreshGoodsProfit reads a pending order's
// direction back by comparing its cell with m_strBuy. Rows therefore have to be written with these
// same strings.
CSpotOrderGrids::CSpotOrderGrids(CDataProcess& session, Grids grids, bool client, int showXy)
    : m_session(session),
      m_grids(grids),
      m_bClient(client),
      m_iShowXy(showXy),
      m_strBuy(DuiSystem::ExpandStringRefs("[BUY]")),
      m_strSell(DuiSystem::ExpandStringRefs("[SELL]")) {}

// A loss that rounds to nothing would print with a sign: -0.001 gives "-0.00" and is shown as
// "0.00", while -0.006 stays "-0.01". The profit is in currency units here, whereas a closed
// order's iPl goes through Money as hundredths.
std::string CSpotOrderGrids::ProfitText(double profit) {
  std::string text = Qty(profit);
  return text == "-0.00" ? "0.00" : text;
}

// The callers build the name from a prefix and the order number, so a button still identifies its
// order after rows above it come or go. If the control cannot be created, the cell stays without a
// button.
void CSpotOrderGrids::PutButton(CDuiGridCtrl* grid, int row, int column, const char* tag, const std::string& name,
                                const std::string& image) {
  CControlBase* button = DuiSystem::CreateControlByName(tag, grid->GetOwnerDialog(), grid);
  if (button == nullptr) return;
  button->SetName(name);
  button->SetAttribute("pos", "0, 5, -0, -5");
  button->SetAttribute("image", image);
  grid->SetSubItemControl(row, column, button);
}

// The row adders take the row lock themselves although their callers may hold it already; this
// works because the row lock is a recursive mutex.
void CSpotOrderGrids::AddOrderRow(CDuiGridCtrl* grid, int row, const stuOrder& o, const stuCodeInfo& g) {
  std::lock_guard lock(grid->RowLock());
  // The index returned by InsertRow, not the requested one, is used for the cells that follow.
  row = grid->InsertRow(row, o.szGoodsCode);
  const int d = g.iMinDecimal;
  const std::string closeText = PositionCloseText(o, g);
  grid->SetSubItem(row, 0, o.szGoodsCode);
  grid->SetSubItem(row, 1, g.strName);
  grid->SetSubItem(row, 2, Num(o.iOpensn));
  grid->SetSubItem(row, 3, o.szOrderTime);
  grid->SetSubItem(row, 4, o.eDirection == 'b' ? m_strBuy : m_strSell);
  grid->SetSubItem(row, 5, Qty(o.dbOpenAmount));
  grid->SetSubItem(row, 6, Price(o.iOpenPrice, d));
  grid->SetSubItem(row, 7, Price(o.iHolderPrice, d));
  // Outside the client view columns 8 to 10 are spacers and get no content.
  if (m_bClient) {
    grid->SetSubItem(row, 8, Price(o.iSlPrice, d));
    PutButton(grid, row, 9, "button", "orderchild" + Num(o.iOpensn), "skins\\simage\\edit1.png");
    grid->SetSubItem(row, 10, Price(o.iTpPrice, d));
  }
  grid->SetSubItem(row, 11, closeText);
  grid->SetSubItem(row, 12, Money(o.iOpenCharge));
  grid->SetSubItem(row, 13, Money(o.iSumSwap));
  // With the kNoProfit mark the cell is left unwritten, so no made-up figure shows;
  // RefreshGoodsProfit fills it once the position has been priced.
  if (o.iPl != kNoProfit) grid->SetSubItem(row, 14, ProfitText(o.iPl), ValueColor(o.iPl));
  if (m_bClient) grid->SetSubItem(row, 15, Money(o.iBail));
  grid->SetSubItem(row, 16, o.szOpenRemarkets);
  // Column 17 exists only if PositionGridColumns was built with the same client flag and showXy,
  // so both places have to be given the same settings.
  if (m_bClient && m_iShowXy != 0) {
    CControlBase* button = DuiSystem::CreateControlByName("button", grid->GetOwnerDialog(), grid);
    if (button != nullptr) {
      button->SetName("OrderXy" + Num(o.iOpensn));
      button->SetAttribute("pos", "0, 5, -0, -5");
      button->SetAttribute("skin", "skin:IDB_BT_CHART");
      button->SetAttribute("crtext", "FFFFFF");
      if (auto* font = dynamic_cast<CControlBaseFont*>(button)) font->SetTitle("电子订单");
      grid->SetSubItemControl(row, 17, button);
    }
  }
}

void CSpotOrderGrids::AddLimitRow(CDuiGridCtrl* grid, int row, const stuOrder& o, const stuCodeInfo& g) {
  std::lock_guard lock(grid->RowLock());
  row = grid->InsertRow(row, o.szGoodsCode);
  const int d = g.iMinDecimal;
  grid->SetSubItem(row, 0, o.szGoodsCode);
  grid->SetSubItem(row, 1, g.strName);
  grid->SetSubItem(row, 2, Num(o.iOpensn));
  grid->SetSubItem(row, 3, o.szOrderTime);
  grid->SetSubItem(row, 4, o.eDirection == 'b' ? m_strBuy : m_strSell);
  grid->SetSubItem(row, 5, Qty(o.dbOrderAmount));
  grid->SetSubItem(row, 6, Price(o.iOrderPrice, d));
  // The two buttons sit in the spacer columns 7 and 8 and differ in the prefix of their names.
  PutButton(grid, row, 7, "imgbtn", "changelimit" + Num(o.iOpensn), "skins\\simage\\edit1.png");
  PutButton(grid, row, 8, "imgbtn", "deletelimit" + Num(o.iOpensn), "skins\\simage\\delete.png");
  grid->SetSubItem(row, 9, Price(o.iSlPrice, d));
  grid->SetSubItem(row, 10, Price(o.iTpPrice, d));
  // The side chosen here has to agree with RefreshGoodsProfit, which overwrites this cell at each
  // quote: the buy price for a buy, the sell price for a sell.
  grid->SetSubItem(row, 11, LimitPriceText(o, g.strSell, g.strBuy));
  grid->SetSubItem(row, 12, OrderModeText(o.eOrderMode));
  grid->SetSubItem(row, 13, OrderStatusText(o.eOrderStatus));
  grid->SetSubItem(row, 14, Money(o.iBail));
  grid->SetSubItem(row, 15, o.szOpenRemarkets);
}

void CSpotOrderGrids::AddCloseRow(CDuiGridCtrl* grid, int row, const stuOrder& o, const stuCodeInfo& g) {
  std::lock_guard lock(grid->RowLock());
  row = grid->InsertRow(row, o.szGoodsCode);
  const int d = g.iMinDecimal;
  // A text's place in the array is its column number, so the array has to keep the order of
  // CloseGridColumns. The empty fourth text belongs to the 1-pixel spacer.
  const std::string cells[] = {o.szGoodsCode, g.strName, Num(o.iOpensn), "", o.szOrderTime,
                               Price(o.iOrderPrice, d), o.eDirection == 'b' ? m_strBuy : m_strSell,
                               Qty(o.dbOpenAmount), Price(o.iHolderPrice, d), Num(o.iCloseSn),
                               Qty(o.dbCloseAmount), Price(o.iClosePrice, d), o.szCloseTime, Money(o.iPl),
                               Money(o.iOpenCharge), Money(o.iSumSwap), Money(o.iCloseCharge), o.szOpenRemarkets,
                               o.szCloseRemarks};
  for (int c = 0; c < int(std::size(cells)); ++c) grid->SetSubItem(row, c, cells[c]);
}

void CSpotOrderGrids::AddDeliveryRow(CDuiGridCtrl* grid, int row, const stuOrder& o, const stuCodeInfo& g) {
  std::lock_guard lock(grid->RowLock());
  row = grid->InsertRow(row, o.szGoodsCode);
  const int d = g.iMinDecimal;
  // The order follows DeliveryGridColumns, and the close number has to stand at kCloseNoColumn,
  // where WriteAnswerRow looks for it.
  const std::string cells[] = {o.szGoodsCode, g.strName, Num(o.iOpensn), o.szOrderTime, Price(o.iOpenPrice, d),
                               Qty(o.dbOpenAmount), Money(o.iOpenCharge), Price(o.iHolderPrice, d), o.szCloseTime,
                               Num(o.iCloseSn), Price(o.iClosePrice, d), Qty(o.dbCloseAmount), "交割完",
                               Money(o.iDeliveryCharge), Money(o.iDeliveryFunds), o.szDeliveryConfirmtime,
                               o.szCloseRemarks};
  for (int c = 0; c < int(std::size(cells)); ++c) grid->SetSubItem(row, c, cells[c]);
}

// Only the last row is examined, since totals are kept at the end. In an empty grid last is -1 and
// nothing happens.
void CSpotOrderGrids::DropTotalsRow(CDuiGridCtrl* grid) {
  std::lock_guard lock(grid->RowLock());
  const int last = grid->GetRowCount() - 1;
  if (last >= 0 && IsTotalsRow(grid, last)) grid->DeleteRow(last);
}

// An order whose good is not in the book gets no row, because the row needs the good's name and
// decimals. Each order is added at the current row count, which keeps the order of the book.
void CSpotOrderGrids::Refill(CDuiGridCtrl* grid, const stuSpotBook& book, const std::vector<stuOrder>& rows,
                             AddRow add) {
  std::lock_guard lock(grid->RowLock());
  grid->ClearItems();
  for (const stuOrder& row : rows)
    if (auto goods = book.goods.find(row.szGoodsCode); goods != book.goods.end())
      (this->*add)(grid, grid->GetRowCount(), row, goods->second);
}

// Returning a member pointer lets Refill and WriteAnswerRow share one path for all four row
// layouts; None gives null.
CSpotOrderGrids::AddRow CSpotOrderGrids::AddRowOf(Target target) {
  switch (target) {
    case Target::Position: return &CSpotOrderGrids::AddOrderRow;
    case Target::Pending: return &CSpotOrderGrids::AddLimitRow;
    case Target::Closed: return &CSpotOrderGrids::AddCloseRow;
    case Target::Delivered: return &CSpotOrderGrids::AddDeliveryRow;
    case Target::None: break;
  }
  return nullptr;
}

CDuiGridCtrl* CSpotOrderGrids::GridOf(Target target) const {
  switch (target) {
    case Target::Position: return m_grids.position;
    case Target::Pending: return m_grids.limit;
    case Target::Closed: return m_grids.close;
    case Target::Delivered: return m_grids.delivery;
    case Target::None: break;
  }
  return nullptr;
}

void CSpotOrderGrids::FillFrom(const stuSpotBook& book, Target target) {
  CDuiGridCtrl* grid = GridOf(target);
  if (grid == nullptr) return;
  // The last branch stands for delivered orders only: for None, GridOf has returned null and the
  // method has already left.
  const std::vector<stuOrder>& rows = target == Target::Position  ? book.positions
                                      : target == Target::Pending ? book.pending
                                      : target == Target::Closed  ? book.closed
                                                                  : book.delivered;
  // The lock covers both the rows and the totals, so another thread that takes it does not find
  // the grid cleared or without its totals.
  std::lock_guard lock(grid->RowLock());
  Refill(grid, book, rows, AddRowOf(target));
  switch (target) {
    case Target::Position: FillOrderTotals(SumPositions(rows)); break;
    case Target::Pending: FillLimitTotals(rows); break;
    case Target::Closed: FillCloseTotals(rows); break;
    case Target::Delivered: FillDeliveryTotals(rows); break;
    case Target::None: break;
  }
  grid->UpdateControl();
}

void CSpotOrderGrids::FillGrids() { FillGrids(m_session.SpotBookCopy(m_bClient)); }

void CSpotOrderGrids::FillGrids(const stuSpotBook& book) {
  // Holding m_mutex over all four grids keeps an order answer or a quote from changing rows
  // between two fills. All four are filled from the same book, so an order moving between lists is
  // not caught halfway.
  std::lock_guard lock(m_mutex);
  for (Target target : {Target::Position, Target::Pending, Target::Closed, Target::Delivered}) FillFrom(book, target);
}

namespace {

// Writes the totals row, the last one, with the given cells and nothing in
// the others. An existing one is written in place: a quote changes one or two
// totals, and a row deleted and inserted again repaints the whole grid.
void WriteTotals(CDuiGridCtrl* grid, const std::vector<std::pair<int, std::string>>& cells,
                 std::optional<std::pair<int, Color>> colored = std::nullopt) {
  std::lock_guard lock(grid->RowLock());
  int row = grid->GetRowCount() - 1;
  // The row is appended only if the last one is not a totals row, as after ClearItems or
  // DropTotalsRow. Calling this repeatedly therefore does not pile up totals.
  if (row < 0 || !IsTotalsRow(grid, row)) {
    row = grid->InsertRow(-1, kTotals);
    grid->SetSubItem(row, 0, kTotals);
  }
  // Columns without a given cell are written empty, so a figure from an earlier call cannot
  // linger.
  for (int column = 1; column < grid->GetColumnCount(); ++column) {
    auto cell = std::find_if(cells.begin(), cells.end(), [column](const auto& c) { return c.first == column; });
    const Color color = colored && colored->first == column ? colored->second : Color{0, 0, 0, 0};
    grid->SetSubItem(row, column, cell != cells.end() ? cell->second : std::string(), color);
  }
}

}  // namespace

// Takes ready sums instead of orders, so a quote can pass on the totals that RepriceGoods has
// already computed.
void CSpotOrderGrids::FillOrderTotals(const stuPositionTotals& totals) {
  if (m_grids.position == nullptr) return;
  const double pl = FloatingProfit(totals);
  // The profit is formatted as currency units, while charge, swap and bail go through SumText as
  // hundredths. A profit within 1e-8 of zero prints as a plain "0.00".
  std::vector<std::pair<int, std::string>> cells{
      {5, Qty(totals.amount)}, {12, SumText(totals.charge)}, {13, SumText(totals.swap)},
      {14, std::fabs(pl) <= 1e-8 ? "0.00" : FormatDecimal(false, pl, 2)}};
  if (m_bClient) cells.emplace_back(15, SumText(totals.bail));
  WriteTotals(m_grids.position, cells, std::make_pair(14, ValueColor(pl)));
}

void CSpotOrderGrids::FillLimitTotals(const std::vector<stuOrder>& pending) {
  if (m_grids.limit == nullptr) return;
  // For an empty list a sum stays at the seed, exactly the limit that SumText still prints as
  // "0.00". With real amounts the seed is far too small to reach the second decimal.
  double amount = 1e-8, bail = 1e-8;
  for (const stuOrder& o : pending) {
    amount += o.dbOrderAmount;
    bail += o.iBail;
  }
  WriteTotals(m_grids.limit, {{5, Qty(amount)}, {14, SumText(bail)}});
}

void CSpotOrderGrids::FillCloseTotals(const std::vector<stuOrder>& closed) {
  if (m_grids.close == nullptr) return;
  double amount = 1e-8, pl = 1e-8, open = 1e-8, swap = 1e-8, close = 1e-8;
  for (const stuOrder& o : closed) {
    amount += o.dbCloseAmount;
    pl += o.iPl;
    open += o.iOpenCharge;
    swap += o.iSumSwap;
    close += o.iCloseCharge;
  }
  // The column numbers are those of CloseGridColumns; column 10 sums the closed amount, not the
  // opened one in column 7.
  WriteTotals(m_grids.close,
              {{10, Qty(amount)}, {13, SumText(pl)}, {14, SumText(open)}, {15, SumText(swap)}, {16, SumText(close)}});
}

void CSpotOrderGrids::FillDeliveryTotals(const std::vector<stuOrder>& delivered) {
  if (m_grids.delivery == nullptr) return;
  double open = 1e-8, amount = 1e-8, charge = 1e-8;
  for (const stuOrder& o : delivered) {
    open += o.iOpenCharge;
    amount += o.dbCloseAmount;
    charge += o.iDeliveryCharge;
  }
  WriteTotals(m_grids.delivery, {{6, SumText(open)}, {11, Qty(amount)}, {13, SumText(charge)}});
}

// The caller has to hold the row lock, because the index found is good only until rows are
// inserted or deleted. A missing order gives -1.
int CSpotOrderGrids::FindOrderRow(CDuiGridCtrl* grid, int64_t orderNumber) {
  const int rows = grid->GetRowCount();
  for (int r = 0; r < rows; ++r) {
    if (IsTotalsRow(grid, r)) break;
    if (CellNumber(grid, r, kOrderColumn) == orderNumber) return r;
  }
  return -1;
}

// Returns a copy of the row, so the caller can go on using it after the lock is gone. A null grid,
// an unknown order and a failed read all give an empty result.
std::optional<GridRowInfo> CSpotOrderGrids::FindOrderRowCopy(CDuiGridCtrl* grid, int64_t orderNumber) {
  if (grid == nullptr) return std::nullopt;
  std::lock_guard lock(grid->RowLock());
  const int row = FindOrderRow(grid, orderNumber);
  GridRowInfo info;
  if (row < 0 || !grid->GetRowInfo(row, info)) return std::nullopt;
  return info;
}

// Kind 1 is the position grid and kind 2 the limit grid; others are ignored. An order that is not
// shown is no error, so callers may remove one just in case. The totals are left as they are and
// have to be refreshed by the caller.
void CSpotOrderGrids::RemoveOrderRow(int kind, int64_t orderNumber) {
  CDuiGridCtrl* grid = kind == 1 ? m_grids.position : kind == 2 ? m_grids.limit : nullptr;
  if (grid == nullptr) return;
  std::lock_guard lock(grid->RowLock());
  const int row = FindOrderRow(grid, orderNumber);
  if (row >= 0) grid->DeleteRow(row);
  grid->UpdateControl();
}

// The order of the searches decides: a number that still has an open position counts as Position
// even if parts of it are closed. The pointer handed back leads into the book, so it must not
// outlive it; with None it is null.
CSpotOrderGrids::Target CSpotOrderGrids::FindOrder(const stuSpotBook& book, int64_t orderNumber,
                                                   const stuOrder*& order) {
  // Closed and delivered rows are keyed by their close number; a position
  // closed in parts has several, the newest last.
  auto newest = [orderNumber](const std::vector<stuOrder>& rows) -> const stuOrder* {
    const stuOrder* found = nullptr;
    for (const stuOrder& o : rows)
      if (o.iOpensn == orderNumber) found = &o;
    return found;
  };
  auto first = [orderNumber](const std::vector<stuOrder>& rows) -> const stuOrder* {
    for (const stuOrder& o : rows)
      if (o.iOpensn == orderNumber) return &o;
    return nullptr;
  };
  if ((order = first(book.positions))) return Target::Position;
  if ((order = first(book.pending))) return Target::Pending;
  if ((order = newest(book.closed))) return Target::Closed;
  if ((order = newest(book.delivered))) return Target::Delivered;
  return Target::None;
}

void CSpotOrderGrids::WriteAnswerRow(CDuiGridCtrl* grid, Target target, const stuOrder& order,
                                     const stuCodeInfo& goods) {
  std::lock_guard lock(grid->RowLock());
  // The order's row, when the grid shows it already, is rewritten where it stands.
  int row = -1;
  // The row is looked up before the totals are dropped, and since totals are last, dropping them
  // shifts no order. An order at row 1 of three is deleted and inserted at 1 again, and an unknown
  // one goes to index 3, the end. The grid is then without totals, so the caller has to write them
  // afterwards.
  const int rows = grid->GetRowCount();
  for (int r = 0; r < rows && !IsTotalsRow(grid, r); ++r) {
    const bool closeKeyed = target == Target::Closed || target == Target::Delivered;
    // Parts of one position share an order number, so in the close and delivery grids only the
    // close number singles out the row.
    if (closeKeyed ? CellNumber(grid, r, kCloseNoColumn) == order.iCloseSn
                   : CellNumber(grid, r, kOrderColumn) == order.iOpensn) {
      row = r;
      break;
    }
  }
  DropTotalsRow(grid);
  if (row >= 0) grid->DeleteRow(row);
  const int at = row >= 0 ? row : grid->GetRowCount();
  if (AddRow add = AddRowOf(target)) (this->*add)(grid, at, order, goods);
}

// The book has to contain the state after the answer, since both the order's new place and the
// totals are read from it.
void CSpotOrderGrids::ApplyOrderAnswer(const stuSpotBook& book, int msgId, int64_t orderNumber) {
  std::lock_guard fill(m_mutex);
  // This message is dealt with before the lookup because the removal needs only the number; the
  // order need not be in the book any more.
  if (msgId == 80010) {
    RemoveOrderRow(2, orderNumber);
    FillLimitTotals(book.pending);
    return;
  }
  const stuOrder* order = nullptr;
  const Target target = FindOrder(book, orderNumber, order);
  CDuiGridCtrl* grid = GridOf(target);
  if (grid == nullptr) return;

  // Only the price cells are rewritten here, in place, so the other cells and the totals stay. An
  // order that is not shown ends the call without adding a row.
  if (msgId == 80008) {
    {
      std::lock_guard lock(grid->RowLock());
      const int row = FindOrderRow(grid, orderNumber);
      if (row < 0) return;
      const int d = order->iMinDecimal;
      // The cell's present colour is read and passed back, as a write without it would not carry
      // the colour over.
      auto keep = [&](int column, const std::string& text) {
        GridItemInfo cell;
        grid->GetCellInfo(row, column, cell);
        grid->SetSubItem(row, column, text, cell.color);
      };
      if (target != Target::Position) keep(6, Price(order->iOrderPrice, d));
      // The stop price is in column 8 of the position grid but column 9 of the limit grid; the
      // target price is in column 10 of both.
      keep(target == Target::Position ? 8 : 9, Price(order->iSlPrice, d));
      keep(10, Price(order->iTpPrice, d));
    }
    grid->UpdateControl();
    return;
  }

  auto found = book.goods.find(order->szGoodsCode);
  if (found == book.goods.end()) return;
  const stuCodeInfo& goods = found->second;
  // Both row locks are held together so that a filled limit order moves to the positions in one
  // step for anyone taking the locks. A missing grid leaves its lock object empty. The inner calls
  // lock the same mutexes again, which needs them to be recursive.
  auto lockAll = [this](auto fn) {
    // The position grid before the limit grid, the same order everywhere.
    std::unique_lock<std::recursive_mutex> p, l;
    if (m_grids.position) p = std::unique_lock(m_grids.position->RowLock());
    if (m_grids.limit) l = std::unique_lock(m_grids.limit->RowLock());
    fn();
  };
  lockAll([&] {
    switch (target) {
      case Target::Position:
        // The row comes before the totals: WriteAnswerRow drops the old totals row, and
        // FillOrderTotals then appends a new one below the orders.
        WriteAnswerRow(grid, target, *order, goods);
        RemoveOrderRow(2, orderNumber);  // a filled limit order
        FillOrderTotals(SumPositions(book.positions));
        FillLimitTotals(book.pending);
        break;
      case Target::Pending:
        // A filled or cancelled order leaves the grid; in any other state its row is added or
        // rewritten.
        if (order->eOrderStatus == '2' || order->eOrderStatus == '3')
          RemoveOrderRow(2, orderNumber);
        else
          WriteAnswerRow(grid, target, *order, goods);
        FillLimitTotals(book.pending);
        break;
      case Target::Closed:
      case Target::Delivered:
        WriteAnswerRow(grid, target, *order, goods);
        // FindOrder looks at the positions first, so reaching this case means that no open part is
        // left under this number and its position row can go.
        RemoveOrderRow(1, orderNumber);
        FillOrderTotals(SumPositions(book.positions));
        if (target == Target::Closed)
          FillCloseTotals(book.closed);
        else
          FillDeliveryTotals(book.delivered);
        break;
      case Target::None: break;
    }
  });
  grid->UpdateControl();
  // Called after the row locks are released. It gives the newly written price cells their
  // direction colour, which the row adders do not set.
  RefreshGoodsProfit(goods.strCode, goods.strSell, goods.strBuy, goods.iTickDir, goods.dbAgreeUnit);
}

void CSpotOrderGrids::RefreshGoodsProfit(const std::string& code, const std::string& sellText,
                                         const std::string& buyText, int direction, double contractUnit) {
  std::lock_guard fill(m_mutex);
  const Color dirColor = DirectionColor(direction);
  if (CDuiGridCtrl* grid = m_grids.position) {
    // The session is asked before the row lock is taken, so the grid stays available to others
    // during the repricing.
    const stuRepricing priced = m_session.RepriceGoods(code, sellText, buyText, contractUnit, m_bClient);
    {
      std::lock_guard lock(grid->RowLock());
      // Maps order numbers to the priced positions to save a search for each row. The pointers
      // lead into priced, which lives longer than the map.
      std::unordered_map<int64_t, const stuPricedPosition*> position;
      for (const stuPricedPosition& o : priced.positions) position.emplace(o.iOpensn, &o);
      const int columns = grid->GetColumnCount();
      const int rows = grid->GetRowCount();
      // An unlisted good changes no row, though the totals below are still written. Closing() is
      // asked at each row, so a shutdown does not wait for a long grid.
      for (int r = 0; r < rows && priced.bListed && !Closing(); ++r) {
        GridRowInfo info;
        // The cells are read by index below, so a row whose cell count does not match the columns
        // ends the loop.
        if (!grid->GetRowInfo(r, info) || int(info.items.size()) != columns) break;
        if (info.items[0].title == kTotals) break;
        if (info.items[0].title != code) continue;
        auto found = position.find(CellNumber(grid, r, kOrderColumn));
        // A row whose order is not among the priced positions keeps its present texts.
        if (found == position.end()) continue;
        const stuPricedPosition& order = *found->second;
        grid->SetSubItem(r, 11, CloseSideText(order.eDirection, sellText, buyText), dirColor);
        // The current price is updated in any case, but an unpriced position keeps the profit it
        // showed before.
        if (order.bPriced) grid->SetSubItem(r, 14, ProfitText(order.iPl), ValueColor(order.iPl));
      }
      FillOrderTotals(priced.totals);
    }
    // The callback runs after the row lock is released but with m_mutex still held, so it should
    // not wait for another thread that needs this object.
    if (onFloatingProfit) onFloatingProfit();
  }
  if (CDuiGridCtrl* grid = m_grids.limit) {
    {
      std::lock_guard lock(grid->RowLock());
      const int rows = grid->GetRowCount();
      for (int r = 0; r < rows && !Closing(); ++r) {
        if (IsTotalsRow(grid, r)) break;
        if (grid->GetSubItemText(r, 0) != code) continue;
        // No order record is at hand here, so the direction is read back from the text that
        // AddLimitRow wrote into column 4.
        const bool buy = grid->GetSubItemText(r, 4) == m_strBuy;
        grid->SetSubItem(r, 11, buy ? buyText : sellText, dirColor);
      }
    }
  }
}
