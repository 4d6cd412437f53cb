/*
 * Writes the cells of holding rows and of the total row that sums them up. ShownGoods settles the
 * name, decimals and unit of a holding, FillHoldDetailCells fills a row that already exists and
 * adds it to the totals, and FillHoldTotalRow prints those totals, so it has to run after the last
 * holding.
 */
#include "pages/HoldRows.h"

#include "dui/DuiGridCtrl.h"
#include "pages/QuoteBox.h"
#include "session/PriceFunctions.h"
#include "session/SlDataStore.h"
#include "session/sl/SlNumbers.h"

// A record with a name keeps its own values and gets a close price of 0; the store is asked when
// the name is empty.
stuShownGoods ShownGoods(CSlDataStore* store, const std::string& code, const std::string& name,
                         int64_t d, double unit) {
  stuShownGoods n{name, static_cast<int>(d), unit, 0};
  if (name.empty() && store != nullptr)
    if (const auto goods = store->FindGoods(code))
      n = {goods->ssGoodsName, goods->iMinDecimal, goods->dbAgreeUnit, goods->iClosePrice};
  // Decimals outside the accepted range become 0 before they reach FormatPrice.
  if (!IsPriceDecimals(n.d)) n.d = 0;
  return n;
}

EHoldRow FillHoldDetailCells(CDuiGridCtrl& grid, int at, const stuSlHoldDetail& hold,
                             const stuShownGoods& goods, double current, bool priced,
                             stuHoldTotal* totals) {
  auto cell = [&](int column, const std::string& text) { grid.SetSubItem(at, column, text); };
  // Available, limited and frozen amounts together: 60 + 30 + 10 make a holding of 100.
  const double holding = hold.dbHoldAmount + hold.dbLimitAmount + hold.dbFreezeAmount;
  cell(0, hold.szGoodsCode);
  cell(1, goods.name);
  cell(3, priced ? FormatPrice(current, "0", goods.d) : kNoQuote);
  cell(5, FormatPrice(hold.iTradeFunds, "0", 2));
  cell(6, FormatPrice(hold.dbHoldAmount, "0", 0));
  // Compared with a small limit because the amounts are doubles. An empty holding is not added to
  // the totals.
  if (holding < 0.00001) {
    cell(2, kNoQuote);
    cell(4, "0.00");
    for (int c = 7; c <= 9; ++c) cell(c, kNoQuote);
    return EHoldRow::Empty;
  }
  const double average = hold.iHoldPrice;
  cell(2, FormatPrice(average, "0", goods.d));
  cell(4, FormatPrice(holding, "0", 0));
  double profit = 0, value = 0;
  if (priced) {
    profit = CJyOrderNode::CalcProfit(current, goods.unit, hold);
    value = current * holding * goods.unit;
    cell(7, FormatPrice(profit, "0", 2));
    // The gain in percent of the average price: 11 against 10 shows 10.00. An average near 0 shows
    // the placeholder instead of dividing by it.
    cell(8, average > 0.0001 ? FormatPrice((current - average) * 100 / average, "0", 2) : kNoQuote);
    cell(9, FormatPrice(value, "0", 2));
  } else {
    for (int c = 7; c <= 9; ++c) cell(c, kNoQuote);
  }
  // An unpriced holding adds its quantities and funds, but 0 for profit and value.
  if (totals != nullptr) totals->Add(holding, hold.dbHoldAmount, hold.iTradeFunds, profit, value);
  return priced ? EHoldRow::Priced : EHoldRow::Unpriced;
}

int FillHoldTotalRow(CDuiGridCtrl* grid, int row, const stuHoldTotal& totals) {
  if (grid == nullptr) return 0;
  // Held until the last cell is written, so the row index stays right while other threads that
  // take this lock wait.
  std::lock_guard<std::recursive_mutex> lock(grid->RowLock());
  const int at = grid->InsertRow(row);
  grid->SetSubItem(at, 0, "合计:");
  grid->SetSubItem(at, 4, FormatPrice(totals.dbHold, "0", 0));
  grid->SetSubItem(at, 5, FormatPrice(totals.dbFunds, "0", 2));
  grid->SetSubItem(at, 6, FormatPrice(totals.dbAvailable, "0", 0));
  grid->SetSubItem(at, 7, FormatPrice(totals.dbProfit, "0", 2));
  grid->SetSubItem(at, 9, FormatPrice(totals.dbMarketValue, "0", 2));
  return 1;
}
