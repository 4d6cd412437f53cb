// Apart from the tests that include the store's records: the chart's records
// carry the same names.
#include "ChartPanelRow.h"

#include "charts/DuiTradeChart.h"

bool ShowListRowInRightPanel(CControlBase* control, const std::string& code) {
  auto* chart = dynamic_cast<CDuiTradeChart*>(control);
  if (chart == nullptr) return false;
  std::lock_guard<std::recursive_mutex> lock(chart->ChartLock());
  stuQuoteRow row;
  if (!chart->GetGoodsRecord(code, row)) return false;
  chart->RightPanel().SetQuote(row);
  return true;
}
