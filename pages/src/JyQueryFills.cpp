// The grids of the query pages: one row per record and, on the trade and
// position pages, the totals row. Totals are summed in double and rounded
// once when shown, so fractional quantities add up as they are.
#include <algorithm>
#include <cmath>

#include "dui/DuiGridCtrl.h"
#include "pages/HoldRows.h"
#include "pages/JyNode4.h"
#include "pages/JyQueryNodes.h"
#include "pages/QuoteBox.h"
#include "session/PriceFunctions.h"
#include "session/SlDataStore.h"
#include "session/sl/SlCodeTexts.h"
#include "session/sl/SlNumbers.h"

namespace {

constexpr const char* kTotal = "合计:";

}  // namespace

CJyNode7* CJyNode7::GetInstance() {
  static CJyNode7* instance = new CJyNode7();
  return instance;
}
CJyNode8* CJyNode8::GetInstance() {
  static CJyNode8* instance = new CJyNode8();
  return instance;
}
CJyNode9* CJyNode9::GetInstance() {
  static CJyNode9* instance = new CJyNode9();
  return instance;
}
CJyNode11* CJyNode11::GetInstance() {
  static CJyNode11* instance = new CJyNode11();
  return instance;
}

// Returns the number of rows added. The fill loop adds it to its row counter, so a record that
// could not be shown leaves no gap.
int CJyNode7::FillList(const stuSlOrder& order, int row) {
  auto* grid = Ctrl<CDuiGridCtrl>(Grid());
  if (grid == nullptr) return 0;
  FillOrderRow(*grid, row, order, m_pStore);
  return 1;
}

void CJyNode7::FillOrders(const std::vector<stuSlOrder>& orders) {
  RefillGrid(Grid(), [&] {
    int row = 0;
    for (const stuSlOrder& order : orders) row += FillList(order, row);
  });
}

int CJyNode8::FillList(int row, stuTradeTotal* totals, const stuSlTrade& trade) {
  auto* grid = Ctrl<CDuiGridCtrl>(Grid());
  if (grid == nullptr) return 0;
  const stuShownGoods n =
      ShownGoods(m_pStore, trade.szGoodsCode, trade.szGoodsName, trade.iMinDecimal, 0);
  // Profit and opening price belong to sells only; a buy shows the no-quote text in both columns
  // and adds nothing to the profit total.
  const bool sell = trade.eDirection == 's';
  // The four charges are shown as one figure, and the same sum goes into the totals, so column and
  // totals row agree.
  const double charge =
      trade.iWarehorseCharge + trade.iInsuranceCharge + trade.iTrustCharge + trade.iCharge;
  const std::string cells[] = {
      std::to_string(trade.iTradesn),
      trade.szTradeTime,
      trade.szGoodsCode,
      n.name,
      GetDirectionText(trade.eDirection),
      FormatPrice(trade.iTradePrice, "0", n.d),
      FormatPrice(trade.dbTradeAmount, "0", 0),
      sell ? FormatPrice(trade.iPl, "0", 2) : kNoQuote,
      sell ? FormatPrice(trade.iOpenPrice, "0", n.d) : kNoQuote,
      FormatPrice(charge, "0", 2),
  };
  InsertGridRow(*grid, row, cells);
  if (totals != nullptr) {
    totals->dbAmount += trade.dbTradeAmount;
    if (sell) totals->dbProfit += trade.iPl;
    totals->dbCharge += charge;
  }
  return 1;
}

int CJyNode8::FillTotalRow(int row, const stuTradeTotal& totals) {
  auto* grid = Ctrl<CDuiGridCtrl>(Grid());
  if (grid == nullptr) return 0;
  // RefillGrid already holds this lock when it calls the fill; the mutex is recursive, so the same
  // thread may take it again.
  std::lock_guard<std::recursive_mutex> lock(grid->RowLock());
  const int at = grid->InsertRow(row);
  grid->SetSubItem(at, 0, kTotal);
  // Columns 6, 7 and 9 are the amount, profit and charge columns of FillList. A column moved there
  // has to move here too.
  grid->SetSubItem(at, 6, FormatPrice(totals.dbAmount, "0", 0));
  grid->SetSubItem(at, 7, FormatPrice(totals.dbProfit, "0", 2));
  grid->SetSubItem(at, 9, FormatPrice(totals.dbCharge, "0", 2));
  return 1;
}

void CJyNode8::FillTrades(const std::vector<stuSlTrade>& trades) {
  RefillGrid(Grid(), [&] {
    stuTradeTotal totals;
    int row = 0;
    for (const stuSlTrade& trade : trades) row += FillList(row, &totals, trade);
    // After the loop row equals the number of rows added, so the totals land below the last trade.
    // An empty list still gets its totals row, at 0.
    FillTotalRow(row, totals);
  });
}

int CJyNode9::FillList(const stuSlHoldDetail& hold, int row, stuHoldTotal* totals) {
  auto* grid = Ctrl<CDuiGridCtrl>(Grid());
  if (grid == nullptr) return 0;
  const stuShownGoods n =
      ShownGoods(m_pStore, hold.szGoodsCode, hold.szGoodsName, hold.iMinDecimal, hold.dbAgreeUnit);
  // The clearing price is used as it is, while the current price is held in ticks. Negative ticks
  // are raised to 0 before the cast, since -1 would turn into 4294967295 as an unsigned value.
  double current = IsHistory() ? hold.iClearPrice : TicksToPrice(static_cast<uint32_t>(std::max(hold.iCurPrice, 0)), n.d);
  // Zero means no price yet; the fallback from ShownGoods then stands in, and if that is missing
  // too, the flag passed below tells FillHoldDetailCells that no price is known.
  if (current <= 0.0001 && n.fallback >= 0.0001) current = n.fallback;
  std::lock_guard<std::recursive_mutex> lock(grid->RowLock());
  const int at = grid->InsertRow(row);
  FillHoldDetailCells(*grid, at, hold, n, current, current > 0.0001, totals);
  return 1;
}

int CJyNode9::FillTotalRow(int row, const stuHoldTotal& totals) {
  return FillHoldTotalRow(Ctrl<CDuiGridCtrl>(Grid()), row, totals);
}

void CJyNode9::FillHolds(const std::vector<stuSlHoldDetail>& holds, bool history) {
  // Current positions that arrive while the history radio is checked are dropped, so they do not
  // replace the history rows on display.
  if (!history && IsHistory()) return;
  RefillGrid(Grid(), [&] {
    stuHoldTotal totals;
    int row = 0;
    for (const stuSlHoldDetail& hold : holds) row += FillList(hold, row, &totals);
    FillTotalRow(row, totals);
  });
}

int CJyNode11::FillList(const stuSlHold& hold, int row, stuHoldTotal* totals) {
  auto* grid = Ctrl<CDuiGridCtrl>(Grid());
  if (grid == nullptr) return 0;
  const stuShownGoods n =
      ShownGoods(m_pStore, hold.szGoodsCode, hold.szGoodsName, hold.iMinDecimal, hold.dbAgreeUnit);
  // Limited and frozen quantities still belong to the position, so they count in the quantity
  // shown, the profit and the value.
  const double holding = hold.dbHoldAmount + hold.dbLimitAmount + hold.dbFreezeAmount;
  double price = IsHistory() ? hold.iClearPrice : TicksToPrice(static_cast<uint32_t>(std::max(hold.iCurPrice, 0)), n.d);
  // The text stays on no quote unless the current or clearing price, or else the fallback, is
  // above the threshold. The number and the text are set together, so the profit below uses the
  // price that is shown.
  std::string priceText = kNoQuote;
  if (price > 0.0001) {
    priceText = FormatPrice(price, "0", n.d);
  } else if (n.fallback >= 0.0001) {
    price = n.fallback;
    priceText = FormatPrice(price, "0", n.d);
  }
  std::lock_guard<std::recursive_mutex> lock(grid->RowLock());
  const int at = grid->InsertRow(row);
  auto cell = [&](int column, const std::string& text) { grid->SetSubItem(at, column, text); };
  cell(0, std::to_string(hold.iHoldsn));
  cell(1, hold.szGoodsCode);
  cell(2, n.name);
  cell(3, GetBusinessTypeText(hold.chOrderType));
  cell(5, FormatPrice(hold.iTradeFunds, "0", 2));
  cell(6, FormatPrice(hold.iHoldPrice, "0", n.d));
  cell(7, priceText);
  cell(9, hold.ssHoldTime);
  // An empty position keeps its row with a zero profit, but returns before the totals are touched.
  if (holding < 0.00001) {
    cell(4, kNoQuote);
    cell(8, "0.00");
    return 1;
  }
  cell(4, FormatPrice(holding, "0", 0));
  double profit = 0, value = 0;
  if (price > 0.0001) {
    // With price 12.5, holding price 10, holding 4 and unit 100 the profit is 2.5 * 4 * 100 = 1000
    // and the value 12.5 * 4 * 100 = 5000.
    profit = (price - hold.iHoldPrice) * holding * n.unit;
    value = price * holding * n.unit;
    cell(8, FormatPrice(profit, "0", 2));
  } else {
    cell(8, kNoQuote);
  }
  if (totals != nullptr) totals->Add(holding, hold.dbHoldAmount, hold.iTradeFunds, profit, value);
  return 1;
}

void CJyNode11::FillHolds(const std::vector<stuSlHold>& holds, bool history) {
  // Rows are taken only when their kind matches the radio, in both directions: a late history
  // answer does not overwrite current positions either.
  if (history != (IsHistory() != 0)) return;
  RefillGrid(Grid(), [&] {
    int row = 0;
    for (const stuSlHold& hold : holds) row += FillList(hold, row, nullptr);
  });
}
