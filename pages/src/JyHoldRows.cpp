// The positions grid of the buy and sell pages: one row per position,
// profit and loss per tranche, and the totals row.
#include <algorithm>
#include <cmath>

#include "dui/DuiGridCtrl.h"
#include "pages/HoldRows.h"
#include "pages/JyOrderNode.h"
#include "session/PriceFunctions.h"
#include "session/SlDataStore.h"
#include "session/sl/SlNumbers.h"

namespace {

constexpr uint32_t kRowRed = 0xFFFF0000;
constexpr uint32_t kRowBlue = 0xFF0000FF;
constexpr uint32_t kRowGrey = 0xFFC9C9C9;

Color ToColor(uint32_t argb) {
  // Cuts the packed value into alpha, red, green and blue bytes: 0xFFC9C9C9 gives FF, C9, C9, C9.
  return Color::Argb(uint8_t(argb >> 24), uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb));
}

}  // namespace

// Without tranches the three amounts share one hold price; otherwise each tranche counts against
// its own. With unit 10 and price 105, 2 held at 100 and 1 at 110 give 100 - 50 = 50.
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
  const stuShownGoods n =
      ShownGoods(m_pStore, hold.szGoodsCode, hold.szGoodsName, hold.iMinDecimal, hold.dbAgreeUnit);
  // A negative price is raised to 0 before the cast, as -1 would turn into a huge unsigned number.
  double current = TicksToPrice(static_cast<uint32_t>(std::max(hold.iCurPrice, 0)), n.d);
  if (current == 0 && n.fallback >= 0.0001) current = n.fallback;
  // Held until the colour is set, so that the index in at keeps naming the new row.
  std::lock_guard<std::recursive_mutex> lock(grid->RowLock());
  const int at = grid->InsertRow(row);
  // A row that could not be priced turns grey but still counts as a row.
  if (FillHoldDetailCells(*grid, at, hold, n, current, current >= 0.0001, totals) !=
      EHoldRow::Priced) {
    grid->SetRowTextColor(at, ToColor(kRowGrey));
    return 1;
  }
  const double diff = current - hold.iHoldPrice;
  // Differences within 0.0001 count as unchanged and take the panel's neutral text colour.
  const uint32_t colour = diff > 0.0001      ? kRowRed
                          : diff < -0.0001   ? kRowBlue
                          : DarkTradePanel() ? 0xFFFFFFFF
                                             : 0xFF000000;
  grid->SetRowTextColor(at, ToColor(colour));
  return 1;
}

int CJyOrderNode::FillTotalRow(int row, const stuHoldTotal& totals) {
  return FillHoldTotalRow(Ctrl<CDuiGridCtrl>(Grid()), row, totals);
}

void CJyOrderNode::FillHolds(const std::vector<stuSlHoldDetail>& holds) {
  RefillGrid(Grid(), [&] {
    stuHoldTotal totals;
    int row = 0;
    // Adding the return value leaves row just behind the last position, where the totals belong.
    for (const stuSlHoldDetail& hold : holds) row += FillList(hold, row, &totals);
    FillTotalRow(row, totals);
  });
}
