/*
 * Rebuilds the history list controls from vectors of records. Each fill function locks and empties
 * its grid through a guard object, then appends one row per record in the order given, addressing
 * cells by column index. Orders also take goods and group names from the data store, while the
 * other two lists get their type and status words from shared text functions. An empty vector
 * leaves an empty grid.
 */
#include "dialogs/HistoryGrids.h"

#include "session/LtCodeTexts.h"
#include "session/LtDataStore.h"
#include "storeviews/LtControls.h"
#include "session/PriceFunctions.h"

namespace {

// Money travels in hundredths.
std::string Money(double hundredths) { return FormatDecimal(false, hundredths / 100.0, 2); }

// The grid's row lock for the whole refill.
class Rows {
 public:
  // The lock comes before the clearing, so emptying and refilling fall under one lock; the
  // destructor releases it when the fill function's scope ends.
  explicit Rows(CLtGrid& grid) : m_grid(grid) {
    m_grid.LockRows();
    m_grid.ClearItems();
  }
  ~Rows() { m_grid.UnlockRows(); }

 private:
  CLtGrid& m_grid;
};

}  // namespace

void FillHistoryOrders(CLtGrid& grid, const std::vector<stuOrder>& orders, CLtDataStore& store) {
  Rows rows(grid);
  for (const stuOrder& o : orders) {
    std::string group, name;
    // A code the store does not know leaves name and group blank but still gets its row.
    if (const auto goods = store.FindGoods(o.szGoodsCode)) {
      name = goods->ssGoodsName;
      if (const auto g = store.FindGoodsGroup(goods->iGroupId)) group = g->szGroupName;
    }
    const bool buy = o.eDirection == 'b';
    // The integer price is scaled by its decimals first: 12345 with 2 decimals times an amount of
    // 10 gives 1234.50. That is already whole money, so it bypasses Money(), which would divide by
    // 100 again.
    const double funds = o.iOpenPrice * InversePow10(o.iMinDecimal) * o.dbOpenAmount;
    const std::string fundsText = FormatDecimal(false, funds, 2);
    const int r = grid.InsertRow(-1);
    grid.SetSubItem(r, 0, std::to_string(o.iOpensn));
    grid.SetSubItem(r, 1, group);
    grid.SetSubItem(r, 2, o.szGoodsCode);
    grid.SetSubItem(r, 3, name);
    grid.SetSubItem(r, 4, buy ? "买入" : o.eDirection == 's' ? "卖出" : "");
    grid.SetSubItem(r, 5, FormatTicks("", o.iOpenPrice, o.iMinDecimal));
    grid.SetSubItem(r, 6, FormatDecimal(false, o.dbOpenAmount, 0));
    grid.SetSubItem(r, 7, Money(o.iBail));
    grid.SetSubItem(r, 8, Money(o.iOpenCharge));
    // Funds go to column 10 for a buy and to column 9 otherwise; the other cell stays blank.
    grid.SetSubItem(r, 9, buy ? "" : fundsText);
    grid.SetSubItem(r, 10, buy ? fundsText : "");
    grid.SetSubItem(r, 11, o.szOpenTime);
    grid.SetSubItem(r, 12, "");
  }
}

void FillHistoryFundFlows(CLtGrid& grid, const std::vector<stuUserFundFlow>& flows,
                          CSessionShell* shell) {
  Rows rows(grid);
  for (const stuUserFundFlow& f : flows) {
    const int r = grid.InsertRow(-1);
    grid.SetSubItem(r, 0, std::to_string(f.iChangeSn));
    grid.SetSubItem(r, 1, GetLtFundFlowTypeText(f.eFundFlowType, shell));
    grid.SetSubItem(r, 2, Money(f.iChangeFund));
    grid.SetSubItem(r, 3, Money(f.iBalance));
    grid.SetSubItem(r, 4, f.szChangeTime);
  }
}

void FillHistoryInOut(CLtGrid& grid, const std::vector<stuUserInOutFund>& records,
                      CSessionShell* shell) {
  Rows rows(grid);
  for (const stuUserInOutFund& b : records) {
    const int r = grid.InsertRow(-1);
    grid.SetSubItem(r, 0, std::to_string(b.iExchSn));
    grid.SetSubItem(r, 1, GetLtInOutTypeCell(b.eInoutType, shell));
    grid.SetSubItem(r, 2, Money(static_cast<double>(b.iAmount)));
    grid.SetSubItem(r, 3, GetLtInOutStatusCell(b.eExchStatus));
    grid.SetSubItem(r, 4, b.ssApplyTime);
  }
}
