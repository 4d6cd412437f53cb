// The chart's half of the issue-market chart seam.
#include "SlChartBridge.h"

#include <algorithm>

#include "charts/DuiTradeChart.h"

namespace sl_chart_bridge {

namespace {

// The cast gives null both for a null control and for one that is no chart, so each function below
// needs just one test.
CDuiTradeChart* Chart(CControlBase* c) { return dynamic_cast<CDuiTradeChart*>(c); }

// The bridge's row and the chart's hold the same fields under the same names.
template <class To, class From>
To CopyRow(const From& r) {
  // One template serves both directions: PutQuoteRow goes from Row to stuQuoteRow, GetGoodsRecord
  // and GetRightPanelGoods go back. A field added to both records must be added here too, or it
  // keeps its default after the copy.
  To out;
  out.code = r.code;
  out.name = r.name;
  out.decimals = r.decimals;
  out.stock = r.stock;
  out.agreeUnit = r.agreeUnit;
  out.status = r.status;
  out.rowNumber = r.rowNumber;
  out.quote = r.quote;
  return out;
}

}  // namespace

bool IsChart(CControlBase* control) { return Chart(control) != nullptr; }

void SetChartType(CControlBase* c, int view) {
  if (auto* chart = Chart(c)) chart->SetChartType(view);
}

int GetChartType(CControlBase* c) { return Chart(c) != nullptr ? Chart(c)->GetChartType() : 0; }

// Without a chart the answer is 0, the same as for unchanged goods, so AskSlChart would send no
// day-tick request for it.
int SelectGoods(CControlBase* c, const Goods& g, int period) {
  auto* chart = Chart(c);
  if (chart == nullptr) return 0;
  stuChartGoods goods;
  goods.code = g.code;
  goods.name = g.name;
  goods.decimals = g.decimals;
  goods.stock = g.stock;
  goods.agreeUnit = g.agreeUnit;
  goods.status = g.status;
  goods.prevClose = g.prevClose;
  stuTradeHours hours;
  // Clamped before the narrowing cast: a count of 12 becomes 10, the number of pairs held, and -1
  // becomes 0 where the bare cast would give 255.
  hours.count = static_cast<uint8_t>(std::clamp(g.hours.count, 0, 10));
  // All ten pairs are copied whatever the count says; index 0 is the begin and index 1 the end, as
  // GetCurrentGoods writes them back.
  for (int i = 0; i < 10; ++i) hours.session[size_t(i)] = {g.hours.pairs[i][0], g.hours.pairs[i][1]};
  // Both records are locals, so their addresses are valid only during this call.
  return chart->SelectGoods(&goods, period, &hours);
}

int GetLastPeriod(CControlBase* c) { return Chart(c) != nullptr ? Chart(c)->GetLastPeriod() : 0; }

std::string GetSelectedCode(CControlBase* c) {
  return Chart(c) != nullptr ? Chart(c)->GetSelectedCode() : std::string();
}

void ShowGoods(CControlBase* c, const std::string& code) {
  if (auto* chart = Chart(c)) chart->ShowGoods(code);
}

// The point is read into a local first, so x and y keep their values when the result is false.
bool GetLastMousePoint(CControlBase* c, int& x, int& y) {
  CPoint at;
  auto* chart = Chart(c);
  if (chart == nullptr || !chart->GetLastMousePoint(at)) return false;
  x = at.x;
  y = at.y;
  return true;
}

std::string AdjacentCode(CControlBase* c, const std::string& code, int direction) {
  auto* chart = Chart(c);
  // No chart gives an empty code, which AskAdjacentGoods takes as nothing to ask, while an unknown
  // direction below gives the code itself back.
  if (chart == nullptr) return std::string();
  if (direction == 0) return chart->GetPrevCode(code);
  if (direction == 1) return chart->GetNextCode(code);
  return code;
}

void RefreshFromTime(CControlBase* c, int64_t dayStart) {
  if (auto* chart = Chart(c)) chart->RefreshFromTime(dayStart);
}

void SetBasePrice(CControlBase* c, uint32_t ticks, int decimals) {
  if (auto* chart = Chart(c)) chart->SetBasePrice(ticks, decimals);
}

// code and period are handed straight to the chart, but hours is written only after the chart
// reports success.
bool GetCurrentGoods(CControlBase* c, std::string& code, int& period, Hours& hours) {
  auto* chart = Chart(c);
  stuTradeHours h;
  if (chart == nullptr || !chart->GetCurrentGoods(code, period, h)) return false;
  hours.count = h.count;
  for (int i = 0; i < 10; ++i) {
    hours.pairs[i][0] = h.session[i].begin;
    hours.pairs[i][1] = h.session[i].end;
  }
  return true;
}

std::string GetCurrentCode(CControlBase* c) { return Chart(c) != nullptr ? Chart(c)->GetCurrentCode() : std::string(); }

void AddQuoteRecord(CControlBase* c, const Bar& b, int tick, int multiDay) {
  auto* chart = Chart(c);
  if (chart == nullptr) return;
  // Filled by field name, so the order of the chart's own record does not matter here, unlike the
  // positional list with which the view builds a Bar.
  stuChartQuote q;
  q.open = b.open;
  q.high = b.high;
  q.low = b.low;
  q.close = b.close;
  q.direction = b.direction;
  q.amount = b.amount;
  q.volume = b.volume;
  q.time = b.time;
  q.decimals = b.decimals;
  q.period = b.period;
  // The bridge keeps the day start signed and the chart takes it unsigned, so a negative value
  // would turn into a very large one.
  q.dayStart = static_cast<uint64_t>(b.dayStart);
  q.code = b.code;
  q.name = b.name;
  chart->AddQuoteRecord(&q, tick, multiDay);
}

void ClearQuoteList(CControlBase* c) {
  if (auto* chart = Chart(c)) chart->ClearQuoteList();
}

void SetQuoteListFirstRow(CControlBase* c, int first) {
  if (auto* chart = Chart(c)) chart->SetQuoteListFirstRow(first);
}

void PutQuoteRow(CControlBase* c, const Row& row, int kind) {
  auto* chart = Chart(c);
  if (chart == nullptr) return;
  const stuQuoteRow r = CopyRow<stuQuoteRow>(row);
  // Only 1 and 2 are told apart; any other kind is treated as a plain row update.
  if (kind == 1)
    chart->OnGoodsQuote(r);
  else if (kind == 2)
    chart->OnRealtimeQuote(r);
  else
    chart->UpdateQuoteRow(r);
}

// Without a chart the eight bytes stay untouched, so the caller has to set them beforehand, as the
// view does with zeros.
void GetQuoteListRange(CControlBase* c, uint8_t out[8]) {
  if (auto* chart = Chart(c)) chart->GetQuoteListRange(out);
}

bool GetGoodsRecord(CControlBase* c, const std::string& code, Row& row) {
  auto* chart = Chart(c);
  // Read into a local record so that the caller's row changes only on success.
  stuQuoteRow r;
  if (chart == nullptr || !chart->GetGoodsRecord(code, r)) return false;
  row = CopyRow<Row>(r);
  return true;
}

void SetRowStates(CControlBase* c, const std::map<int, std::string>& codes, int state) {
  if (auto* chart = Chart(c)) chart->SetRowStates(codes, state);
}

void SetRowState(CControlBase* c, const std::string& code, int state) {
  if (auto* chart = Chart(c)) chart->SetRowState(code, state);
}

void ClearDealDetails(CControlBase* c) {
  if (auto* chart = Chart(c)) chart->ClearDealDetails();
}

// The whole list goes over in a single call, in its given order; an empty list still reaches the
// chart.
void AddDealDetails(CControlBase* c, const std::vector<Deal>& deals) {
  auto* chart = Chart(c);
  if (chart == nullptr) return;
  std::vector<stuPricePoint> points;
  points.reserve(deals.size());
  for (const Deal& d : deals) {
    stuPricePoint p;
    p.time = d.time;
    p.direction = d.direction;
    p.price = d.price;
    p.volume = d.volume;
    points.push_back(p);
  }
  chart->AddDealDetails(points);
}

void CollectShownCodes(CControlBase* c, std::set<std::string>& codes) {
  auto* chart = Chart(c);
  if (chart == nullptr) return;
  // Only the keys of the chart's map are used. They are added to codes, which keeps what it
  // already held, and the set absorbs duplicates.
  std::map<std::string, std::vector<uint8_t>> shown;
  chart->CollectShownCodes(shown);
  for (const auto& [code, wire] : shown) codes.insert(code);
}

void Repaint(CControlBase* c) {
  if (auto* chart = Chart(c)) chart->Invalidate(true);
}

// Without a chart the three totals keep the caller's values, so they need a starting value.
void GetQuoteListTotals(CControlBase* c, double& volume, int64_t& amount, double& stock) {
  if (auto* chart = Chart(c)) chart->GetQuoteListTotals(volume, amount, stock);
}

bool GetRightPanelGoods(CControlBase* c, Row& row) {
  auto* chart = Chart(c);
  stuQuoteRow r;
  if (chart == nullptr || !chart->GetRightPanelGoods(r)) return false;
  row = CopyRow<Row>(r);
  return true;
}

std::string GetActiveIndexName(CControlBase* c) {
  return Chart(c) != nullptr ? Chart(c)->GetActiveIndexName() : std::string();
}

}  // namespace sl_chart_bridge
