/*
 * Copies a trade chart's state into plain values and turns its parts into points a journey can
 * click. The four readers narrow the control with the same cast and answer with a default reading
 * or false when it is no trade chart. Each holds the chart's lock until it returns, so the values
 * it gives belong to one moment. A point's x and y are left as they were when the answer is false.
 */
#include "ChartReadings.h"

#include "charts/DuiTradeChart.h"

namespace {
CDuiTradeChart* Chart(CControlBase* c) { return dynamic_cast<CDuiTradeChart*>(c); }
}  // namespace

stuChartReading ReadChart(CControlBase* control) {
  stuChartReading out;
  auto* chart = Chart(control);
  if (chart == nullptr) return out;
  std::lock_guard<std::recursive_mutex> lock(chart->ChartLock());
  out.view = chart->GetChartType();
  // Read before the K-line check, so a chart with no K-line data still reports its time-share.
  if (const CTimeTrendData* t = chart->TimeShare().Data()) out.timeShareDrawn = !t->points.empty();
  CKLineData* d = chart->KLine().Data();
  if (d == nullptr) return out;
  out.code = chart->KLine().GetGoods().code;
  out.barPitch = d->barPitch;
  out.cursorX = chart->KLine().CursorX();
  if (stuIndexDesc* sub = d->FindIndicatorById(d->subId)) out.lowerIndex = sub->name;
  out.activePane = d->activePane;
  // The empty check must stand before rbegin(), which needs a bar to read; the last key is the
  // newest bar.
  out.settled = !chart->KLine().IndexesStale() && !d->bars.empty() &&
                d->bars.rbegin()->second.index[0][0] != chart_records::kNoValue;
  return out;
}

bool KLineLowerTitlePoint(CControlBase* control, int& x, int& y) {
  auto* chart = Chart(control);
  if (chart == nullptr) return false;
  std::lock_guard<std::recursive_mutex> lock(chart->ChartLock());
  const ChartRect& pane = chart->KLine().LowerPane();
  if (pane.Empty()) return false;
  x = pane.left + 30;
  y = pane.top - 10;  // the title row is the 20 pixels above the pane
  return true;
}

bool IndicatorTabPoint(CControlBase* control, const std::string& name, int& x, int& y) {
  auto* chart = Chart(control);
  if (chart == nullptr) return false;
  std::lock_guard<std::recursive_mutex> lock(chart->ChartLock());
  CKLineData* d = chart->KLine().Data();
  stuIndexDesc* desc = d != nullptr ? d->FindIndicatorByName(name) : nullptr;
  // An indicator can be known by name and still have no area to click.
  if (desc == nullptr || desc->area.Empty()) return false;
  x = (desc->area.left + desc->area.right) / 2;
  y = (desc->area.top + desc->area.bottom) / 2;
  return true;
}

bool KLineMiddlePoint(CControlBase* control, int& x, int& y) {
  auto* chart = Chart(control);
  if (chart == nullptr) return false;
  std::lock_guard<std::recursive_mutex> lock(chart->ChartLock());
  const ChartRect& pane = chart->KLine().MainPane();
  if (pane.Empty()) return false;
  x = (pane.left + pane.right) / 2;
  y = (pane.top + pane.bottom) / 2;
  return true;
}
