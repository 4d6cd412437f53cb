// Apart from the tests that include the store's records: the chart's records
// carry the same names.
#include "ChartPanelRow.h"

#include "charts/DuiTradeChart.h"

bool ShowListRowInRightPanel(CControlBase* control, const std::string& code) {
  auto* chart = dynamic_cast<CDuiTradeChart*>(control);
  if (chart == nullptr) return false;
  // The chart lock is held from the lookup through SetQuote, so no other holder of it can change
  // the list in between; a failed lookup leaves the panel as it was.
  std::lock_guard<std::recursive_mutex> lock(chart->ChartLock());
  stuQuoteRow row;
  if (!chart->GetGoodsRecord(code, row)) return false;
  chart->RightPanel().SetQuote(row);
  return true;
}

bool ListRowPoint(CControlBase* control, int& x, int& y, size_t n) {
  auto* chart = dynamic_cast<CDuiTradeChart*>(control);
  if (chart == nullptr) return false;
  std::lock_guard<std::recursive_mutex> lock(chart->ChartLock());
  const CQuoteLstGraph& list = chart->QuoteList();
  const std::vector<int> rows = list.OrderedRows();
  if (rows.size() <= n) return false;
  const ChartRect& area = list.DrawRect();
  x = area.left + 40;
  // Walks down one pixel at a time until RowAt reports the n-th shown row, so y ends on its
  // topmost matching pixel. If none matches, x and y have still been overwritten.
  for (y = area.top; y < area.bottom; ++y)
    if (list.RowAt(x, y) == rows[n]) return true;
  return false;
}

int ChartLastPeriod(CControlBase* control) {
  auto* chart = dynamic_cast<CDuiTradeChart*>(control);
  return chart != nullptr ? chart->GetLastPeriod() : 0;
}
