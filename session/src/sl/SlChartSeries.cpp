// The series of the goods the chart shows: deal details, ticks, K-line bars,
// the day's time-share and several days of it, and the time-share context.
#include <cmath>
#include <strings.h>

#include "session/SlDataStore.h"
#include "session/quote/QuoteReaders.h"

namespace {
// Compares goods codes without regard to ASCII case. An empty code matches nothing, not even
// another empty one, so a chart without goods accepts no answer.
bool SameCode(const std::string& a, const std::string& b) { return !a.empty() && strcasecmp(a.c_str(), b.c_str()) == 0; }

// Builds one time-share point. Prices stay whole numbers beside their decimal count: 12345 with 2
// decimals stands for 123.45. The day start is stored in each point, which keeps the days apart
// when several are loaded.
stuSlChartQuote TrendPoint(const QX::TRADE::QUOTE_PROTO::SL_TDateItem& item, uint8_t decimals, int64_t dayStart) {
  stuSlChartQuote q;
  q.uiOpen = static_cast<uint32_t>(item.uiopen());
  q.uiHigh = static_cast<uint32_t>(item.uihigh());
  q.uiLow = static_cast<uint32_t>(item.uilow());
  q.uiClose = static_cast<uint32_t>(item.uiclose());
  q.iTime = static_cast<int32_t>(item.uitime());
  q.iAmount = item.uiturnoverfunds();
  q.dbVolume = item.dbtrunoverqty();
  q.cDecimals = decimals;
  q.iValue = 1;
  q.iDayStart = dayStart;
  return q;
}
}  // namespace

// Only adds points; the two callers clear the old list beforehand.
void CSlDataStore::ApplyDeals(const SDealDetails& deals) {
  auto chart = Chart();
  if (!chart) return;
  std::vector<stuSlPricePoint> points;
  for (const auto& detail : deals.details.slquotedetail()) {
    stuSlPricePoint point;
    ConvertPricePoint(detail, point, deals.head.cDecimals);
    points.push_back(point);
  }
  chart->AddDealDetails(points);
}

void CSlDataStore::OnQuoteDetail(QuoteBytes body) {
  auto chart = Chart();
  if (!chart) return;
  // Clearing comes before reading, so an unreadable answer leaves an empty list rather than the
  // details of the previous goods.
  chart->ClearDealDetails();
  if (auto deals = ReadDealDetails(body)) ApplyDeals(deals.value);
}

void CSlDataStore::OnQuoteDetailZip(QuoteBytes body) {
  auto chart = Chart();
  if (!chart) return;
  chart->ClearDealDetails();
  if (auto deals = ReadDealDetailsZip(body)) ApplyDeals(deals.value);
}

// Loads ticks for the goods on the chart. An answer that is empty, for unknown goods or for
// another code leaves the chart as it was.
void CSlDataStore::ApplyTicks(const STickSeries& series) {
  auto chart = Chart();
  if (!chart || series.ticks.empty()) return;
  auto goods = FindGoods(series.head.strCode);
  if (!goods || !SameCode(chart->GetCurrentCode(), series.head.strCode)) return;
  const int d = goods->iMinDecimal;
  const double scale = std::pow(10.0, d);
  // Ticks go in from last to first, the reverse of their order in the answer, while bars and
  // time-share points are added as they come.
  for (auto it = series.ticks.rbegin(); it != series.ticks.rend(); ++it) {
    stuSlChartQuote q;
    q.uiOpen = q.uiHigh = q.uiLow = q.uiClose = it->uiPrice;
    q.iTime = static_cast<int32_t>(it->iTime);
    q.cTickKind = it->cTickKind;
    q.dbVolume = it->dbVolume;
    // Turnover is worked out from the unscaled price: 1250 with 2 decimals and a volume of 10
    // gives 12.5 * 10 = 125. The cast drops any fraction.
    q.iAmount = static_cast<int64_t>(it->uiPrice / scale * it->dbVolume);
    q.cDecimals = static_cast<uint8_t>(d);
    chart->AddQuoteRecord(q, 1, 0);
  }
  chart->RefreshFromTime(0);
}

void CSlDataStore::OnTickData(QuoteBytes body) {
  if (auto ticks = ReadTicks(body)) ApplyTicks(ticks.value);
}
void CSlDataStore::OnTickDataZip(QuoteBytes body) {
  if (auto ticks = ReadTicksZip(body)) ApplyTicks(ticks.value);
}

void CSlDataStore::ApplyKLines(const SKLineSeries& series) {
  auto chart = Chart();
  if (!chart) return;
  std::string code;
  int period = 0;
  stuSlTradeHours hours;
  chart->GetCurrentGoods(code, period, hours);
  // Code and period must still be those on the chart, otherwise a late answer would mix its bars
  // with another series.
  if (!SameCode(code, series.strCode) || hours.cCount < 1 || period != series.uiPeriod) return;
  if (series.bars.empty() || series.bars.back().iTime <= 0) return;
  for (size_t i = 0; i < series.bars.size(); ++i) {
    const stuKLineItem& bar = series.bars[i];
    // For period 100 a first bar with practically no volume is left out; later bars are kept even
    // when their volume is zero.
    if (i == 0 && series.uiPeriod == 100 && bar.dbVolume < 0.0001) continue;
    stuSlChartQuote q;
    q.uiOpen = bar.uiOpen;
    q.uiHigh = bar.uiHigh;
    q.uiLow = bar.uiLow;
    q.uiClose = bar.uiClose;
    q.iTime = static_cast<int32_t>(bar.iTime);
    q.iAmount = bar.iAmount;
    q.dbVolume = bar.dbVolume;
    q.cDecimals = series.cDecimals;
    // Bars carry their period here, whereas time-share points carry 1.
    q.iValue = series.uiPeriod;
    chart->AddQuoteRecord(q, 0, 0);
  }
  chart->RefreshFromTime(0);
  chart->SetChartType(3);
}

void CSlDataStore::OnKLine(QuoteBytes body) {
  if (auto series = ReadKLines(body)) ApplyKLines(series.value);
}
void CSlDataStore::OnKLineZip(QuoteBytes body) {
  if (auto series = ReadKLinesZip(body)) ApplyKLines(series.value);
}

void CSlDataStore::ApplyTrend(const STrendSeries& trend) {
  auto chart = Chart();
  if (!chart) return;
  std::string code;
  int period = 0;
  stuSlTradeHours hours;
  chart->GetCurrentGoods(code, period, hours);
  // An answer that arrives after the person went on to a K-line period would
  // take the chart back to the time-share: it is no longer wanted.
  if (!SameCode(code, trend.strCode) || hours.cCount < 1 || period != kSlTimeSharePeriod) return;
  auto goods = FindGoods(trend.strCode);
  if (!goods) return;
  const auto decimals = static_cast<uint8_t>(goods->iMinDecimal);
  uint32_t base = trend.uiBasePrice;
  // When the answer has no base price, the clearing price stands in, turned into the same
  // whole-number form: 12.5 with 2 decimals becomes 1250.
  if (base == 0) base = static_cast<uint32_t>(std::pow(10.0, goods->iMinDecimal) * goods->iClearPrice);
  const int64_t dayStart = DayStartNumber(trend.iDayTime, hours);
  for (const auto& item : trend.points.sltdate()) chart->AddQuoteRecord(TrendPoint(item, decimals, dayStart), 0, 0);
  chart->SetBasePrice(base, decimals);
  chart->RefreshFromTime(dayStart);
  chart->SetChartType(2);
}

void CSlDataStore::OnTrend(QuoteBytes body) {
  if (auto trend = ReadTrend(body)) ApplyTrend(trend.value);
}
void CSlDataStore::OnTrendZip(QuoteBytes body) {
  if (auto trend = ReadTrendZip(body)) ApplyTrend(trend.value);
}

// Builds the time-share context for whatever goods the answer names, without touching the chart.
// It returns 0 early, keeping the old context, if the goods are unknown or have no trading hours.
int CSlDataStore::OnTrendData(QuoteBytes body) {
  auto trend = ReadTrend(body);
  if (!trend) return 0;
  auto goods = FindGoods(trend.value.strCode);
  if (!goods || goods->tradeHours.cCount < 1) return 0;
  stuTrendInfo info;
  info.strCode = goods->ssGoodsCode;
  info.strName = goods->ssGoodsName;
  info.cDecimals = static_cast<uint8_t>(goods->iMinDecimal);
  info.dbStock = static_cast<double>(goods->iBalanceAmount);
  info.dbAgreeUnit = goods->dbAgreeUnit;
  info.iGoodType = goods->chGoodType;
  info.dbBasePrice = trend.value.uiBasePrice;
  info.iDayStart = DayStartNumber(trend.value.iDayTime, goods->tradeHours);
  info.tradeHours = goods->tradeHours;
  for (const auto& item : trend.value.points.sltdate())
    info.points.push_back(TrendPoint(item, info.cDecimals, info.iDayStart));
  // The context is complete before the lock, which then covers only the move. m_cs is a plain
  // std::mutex, so calling anything that locks it again from here would hang.
  std::lock_guard<std::mutex> lock(m_cs);
  m_trend = std::move(info);
  // The result reports whether the body parsed; m_trend has been replaced in either case.
  return trend.value.bParsed ? 1 : 0;
}

// Adds several days to the chart. Unlike ApplyTrend it does not compare the period, only the code
// and the presence of trading hours.
void CSlDataStore::OnMultiDayTrend(QuoteBytes body) {
  auto chart = Chart();
  if (!chart) return;
  auto multi = ReadMultiDayTrend(body);
  if (!multi) return;
  std::string code;
  int period = 0;
  stuSlTradeHours hours;
  chart->GetCurrentGoods(code, period, hours);
  if (!SameCode(code, multi.value.strCode) || hours.cCount < 1) return;
  auto goods = FindGoods(multi.value.strCode);
  if (!goods) return;
  const auto decimals = static_cast<uint8_t>(goods->iMinDecimal);
  for (const auto& day : multi.value.days.slmulttdate()) {
    // Each day gets its own start from its own time, and the chart is refreshed from there before
    // the next day is added.
    const int64_t dayStart = DayStartNumber(day.uitime(), hours);
    for (const auto& item : day.sltdate()) chart->AddQuoteRecord(TrendPoint(item, decimals, dayStart), 0, 1);
    chart->RefreshFromTime(dayStart);
  }
  chart->SetChartType(6);
}
