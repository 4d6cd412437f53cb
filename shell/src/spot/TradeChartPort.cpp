/*
 * Adapts the trade chart control to the port that the spot code talks to. Calls are forwarded to
 * the chart, with quotes, goods and session hours converted between the two sets of types on the
 * way. The port holds a plain pointer to the control, which must therefore outlive it.
 */
#include "shell/spot/TradeChartPort.h"

#include <algorithm>

#include "charts/DuiTradeChart.h"

namespace {

stuChartQuote ToChart(const stuSpotChartQuote& q) {
  stuChartQuote c;
  c.open = q.open;
  c.high = q.high;
  c.low = q.low;
  c.close = q.close;
  c.time = q.time;
  c.decimals = q.decimals;
  c.period = q.period;
  c.dayStart = static_cast<uint64_t>(q.dayStart);
  c.code = q.code;
  c.name = q.name;
  return c;
}

}  // namespace

std::string CTradeChartPort::GetCurrentCode() { return m_chart->GetCurrentCode(); }

bool CTradeChartPort::GetCurrentGoods(std::string& code, int& period, SpotHours& hours) {
  stuTradeHours th;
  // On failure hours keeps what the caller passed in; it is cleared only once the chart has
  // answered.
  if (!m_chart->GetCurrentGoods(code, period, th)) return false;
  hours.clear();
  // The chart's count is capped at the size of its session array, so a larger count cannot read
  // past the end.
  for (int i = 0; i < std::min<int>(th.count, int(th.session.size())); ++i)
    hours.push_back({th.session[size_t(i)].begin, th.session[size_t(i)].end});
  return true;
}

int CTradeChartPort::GetChartType() { return m_chart->GetChartType(); }
void CTradeChartPort::SetChartType(int view) { m_chart->SetChartType(view); }

int CTradeChartPort::SelectGoods(const std::string& code, const std::string& name, int decimals, int period,
                                 const SpotHours& hours) {
  stuChartGoods goods;
  goods.code = code;
  goods.name = name;
  goods.decimals = static_cast<uint8_t>(decimals);
  stuTradeHours th;
  // Sessions beyond what the chart's array can hold are left out, and the count matches what is
  // copied below.
  th.count = static_cast<uint8_t>(std::min(hours.size(), th.session.size()));
  for (size_t i = 0; i < th.count; ++i) th.session[i] = {hours[i].begin, hours[i].end};
  return m_chart->SelectGoods(&goods, period, &th);
}

void CTradeChartPort::AddQuoteRecord(const stuSpotChartQuote& quote, int tick) {
  const stuChartQuote c = ToChart(quote);
  m_chart->AddQuoteRecord(&c, tick, 0);
}

void CTradeChartPort::PushRealtimeQuote(const stuSpotChartQuote& quote) {
  const stuChartQuote c = ToChart(quote);
  m_chart->PushRealtimeQuote(&c);
}

void CTradeChartPort::RefreshFromTime(int64_t dayStart) { m_chart->RefreshFromTime(dayStart); }

std::unique_ptr<CSpotChartPort> MakeTradeChartPort(CControlBase* control) {
  // A null control or one of another type fails the cast and gives a null port, which callers have
  // to test for.
  auto* chart = dynamic_cast<CDuiTradeChart*>(control);
  return chart != nullptr ? std::make_unique<CTradeChartPort>(chart) : nullptr;
}
