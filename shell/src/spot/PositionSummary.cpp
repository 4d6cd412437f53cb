/*
 * Rebuilds the position summary grid from session data: profits of the held orders are first added
 * up per direction and code, then one row is written per summary entry, and a closing row carries
 * the totals. The session data is fetched before the grid's row lock is taken, and that lock is
 * held until the function returns, so clearing and refilling happen under one hold.
 */
#include "shell/spot/PositionSummary.h"

#include <map>
#include <mutex>
#include <string>

#include "base/Trim.h"
#include "dui/DuiGridCtrl.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"
#include "session/PriceFunctions.h"
#include "shell/spot/OrderGrids.h"
#include "shell/spot/SpotTexts.h"

namespace {

std::string Fee(double hundredths) { return FormatTicks("0.00", hundredths, 2); }

}  // namespace

void FillPositionSummary(CDuiGridCtrl* grid, CDataProcess& session) {
  if (grid == nullptr) return;
  const auto [sums, holdOrders] = session.PositionsCopy();
  // The summary's keys: the direction letter and the code.
  std::map<std::string, double> profit;
  // An order whose iPl is exactly 1e-8 is left out. Two orders with direction 'b' and code X1, at
  // 300 and -100, share the key bX1 and give 200.
  for (const stuOrder& o : holdOrders)
    if (o.iPl != 1e-8) profit[std::string(base::Trim(std::string(1, o.eDirection) + o.szGoodsCode))] += o.iPl;
  const std::string buy = DuiSystem::ExpandStringRefs("[BUY]"), sell = DuiSystem::ExpandStringRefs("[SELL]");
  std::lock_guard rows(grid->RowLock());
  grid->ClearItems();
  double volume = 0, pl = 0, fees = 0, swaps = 0;
  for (const auto& [key, s] : sums) {
    const int d = s.iMinDecimal;
    const double p = profit.count(key) != 0 ? profit[key] : 0;
    const int row = grid->InsertRow(-1, s.strCode);
    grid->SetSubItem(row, 0, s.strCode);
    grid->SetSubItem(row, 1, s.strName);
    grid->SetSubItem(row, 2, s.cDirection == 'b' ? buy : sell);
    grid->SetSubItem(row, 3, FormatDecimal(false, s.dbVolume, 2));
    grid->SetSubItem(row, 4, FormatTicks("0.00", s.dbAvgOpenPrice, d));
    grid->SetSubItem(row, 5, FormatTicks("0.00", s.dbAvgHoldPrice, d));
    grid->SetSubItem(row, 6, FormatDecimal(false, s.dbCurPrice, d));
    grid->SetSubItem(row, 7, CSpotOrderGrids::ProfitText(p), ValueColor(p));
    grid->SetSubItem(row, 8, Fee(s.dbOpenCharge));
    grid->SetSubItem(row, 9, Fee(s.dbSwap));
    volume += s.dbVolume;
    pl += p;
    fees += s.dbOpenCharge;
    swaps += s.dbSwap;
  }
  // With no positions this is the only row, and its sums are zero. The price columns 4 to 6 get no
  // total.
  const int row = grid->InsertRow(-1, "合计");
  grid->SetSubItem(row, 0, "合计");
  grid->SetSubItem(row, 3, FormatDecimal(false, volume, 2));
  grid->SetSubItem(row, 7, CSpotOrderGrids::ProfitText(pl), ValueColor(pl));
  grid->SetSubItem(row, 8, FormatDecimal(false, fees * 0.01, 2));
  grid->SetSubItem(row, 9, FormatDecimal(false, swaps * 0.01, 2));
  grid->UpdateControl();
}
