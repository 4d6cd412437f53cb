// The positions grid of the buy and sell pages: one row per position,
// profit and loss per tranche, and the totals row.
#include <cmath>

#include "dui/DuiGridCtrl.h"
#include "pages/JyOrderNode.h"
#include "session/PriceFunctions.h"
#include "session/SlDataStore.h"
#include "session/sl/SlNumbers.h"

namespace {

constexpr uint32_t kRowRed = 0xFFFF0000;
constexpr uint32_t kRowBlue = 0xFF0000FF;
constexpr uint32_t kRowGrey = 0xFFC9C9C9;

Color ToColor(uint32_t argb) {
  return Color::Argb(uint8_t(argb >> 24), uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb));
}

}  // namespace

double CJyOrderNode::CalcProfit(double price, double unit, const stuSlHoldDetail& hold) {
  if (hold.prices.empty())
    return unit * (hold.dbHoldAmount + hold.dbLimitAmount + hold.dbFreezeAmount) * (price - hold.iHoldPrice);
  double profit = 0;
  for (const stuAmountPrice& tranche : hold.prices) profit += unit * (price - tranche.iHoldPrice) * tranche.dbAllAmount;
  return profit;
}

int CJyOrderNode::FillList(const stuSlHoldDetail& hold, int row, stuHoldTotal* totals) {
  auto* grid = Ctrl<CDuiGridCtrl>(Grid());
  if (grid == nullptr) return 0;
  std::string name = hold.szGoodsName;
  int d = static_cast<int>(hold.iMinDecimal);
  double unit = hold.dbAgreeUnit;
  double fallback = 0;
  if (name.empty() && m_pStore != nullptr) {
    if (const auto goods = m_pStore->FindGoods(hold.szGoodsCode)) {
      name = goods->ssGoodsName;
      d = goods->iMinDecimal;
      unit = goods->dbAgreeUnit;
      fallback = goods->iClosePrice;
    }
  }
  if (!IsPriceDecimals(d)) d = 0;

  std::lock_guard<std::recursive_mutex> lock(grid->RowLock());
  const int at = grid->InsertRow(row);
  auto cell = [&](int column, const std::string& text) { grid->SetSubItem(at, column, text); };
  cell(0, hold.szGoodsCode);
  cell(1, name);
  const double holding = hold.dbHoldAmount + hold.dbLimitAmount + hold.dbFreezeAmount;
  double current = TicksToPrice(static_cast<uint32_t>(std::max(hold.iCurPrice, 0)), d);
  if (current == 0 && fallback >= 0.0001) current = fallback;
  const bool priced = current >= 0.0001;
  cell(3, priced ? FormatPrice(current, "0", d) : kNoQuote);
  cell(5, FormatPrice(hold.iTradeFunds, "0", 2));
  cell(6, FormatPrice(hold.dbHoldAmount, "0", 0));

  if (holding < 0.00001) {
    cell(2, kNoQuote);
    cell(4, "0.00");
    for (int c = 7; c <= 9; ++c) cell(c, kNoQuote);
    grid->SetRowTextColor(at, ToColor(kRowGrey));
    return 1;
  }
  const double average = hold.iHoldPrice;
  cell(2, FormatPrice(average, "0", d));
  cell(4, FormatPrice(holding, "0", 0));
  double profit = 0, value = 0;
  if (priced) {
    profit = CalcProfit(current, unit, hold);
    value = current * holding * unit;
    cell(7, FormatPrice(profit, "0", 2));
    cell(8, average > 0.0001 ? FormatPrice((current - average) * 100 / average, "0", 2) : kNoQuote);
    cell(9, FormatPrice(value, "0", 2));
    const double diff = current - average;
    const uint32_t colour = diff > 0.0001    ? kRowRed
                            : diff < -0.0001 ? kRowBlue
                            : DarkTradePanel() ? 0xFFFFFFFF
                                               : 0xFF000000;
    grid->SetRowTextColor(at, ToColor(colour));
  } else {
    for (int c = 7; c <= 9; ++c) cell(c, kNoQuote);
    grid->SetRowTextColor(at, ToColor(kRowGrey));
  }
  if (totals != nullptr) {
    totals->dbHold += holding;
    totals->dbAvailable += hold.dbHoldAmount;
    totals->dbFunds += hold.iTradeFunds;
    totals->dbProfit += profit;
    totals->dbMarketValue += value;
  }
  return 1;
}

int CJyOrderNode::FillTotalRow(int row, const stuHoldTotal& totals) {
  auto* grid = Ctrl<CDuiGridCtrl>(Grid());
  if (grid == nullptr) return 0;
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

void CJyOrderNode::FillHolds(const std::vector<stuSlHoldDetail>& holds) {
  auto* grid = Ctrl<CDuiGridCtrl>(Grid());
  if (grid == nullptr) return;
  // One refill under the row lock: no reader sees half a list.
  std::lock_guard<std::recursive_mutex> lock(grid->RowLock());
  grid->ClearItems();
  stuHoldTotal totals;
  int row = 0;
  for (const stuSlHoldDetail& hold : holds) row += FillList(hold, row, &totals);
  FillTotalRow(row, totals);
}
