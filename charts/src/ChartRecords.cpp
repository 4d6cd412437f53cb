/*
 * Turns quotes into the float prices, volumes and times held by trend points, bars and deals, and
 * does the clock arithmetic of trading sessions. The FromQuote methods share PriceDivisor for
 * scaling. Session times are hhmmss integers whose hour may pass 24 when a session crosses
 * midnight: MinuteOffset and FormatHourMinute shift by a day for this, while Contains compares the
 * numbers as given.
 */
#include "charts/ChartRecords.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

// Never below 1, so callers can divide by it: 2 gives 100, while 0 and negative counts give 1.
double PriceDivisor(int decimals) {
  double d = 1;
  for (int i = 0; i < decimals; ++i) d *= 10;
  for (int i = 0; i > decimals; --i) d /= 10;
  return d < 1.001 ? 1.0 : d;
}

float SaturateFloat(double v) {
  // NaN fails both comparisons below, so it has to be caught first.
  if (std::isnan(v)) return 0.0f;
  if (v > double(FLT_MAX)) return FLT_MAX;
  if (v < -double(FLT_MAX)) return -FLT_MAX;
  return float(v);
}

bool stuTradeHours::Contains(int hhmmss) const {
  for (int i = 0; i < SessionCount(); ++i)
    if (session[i].begin <= hhmmss && hhmmss <= session[i].end) return true;
  return false;
}

namespace {
int MinutesOf(int hhmmss) { return hhmmss / 10000 * 60 + hhmmss % 10000 / 100; }
}  // namespace

int stuTradeHours::TotalMinutes() const {
  int total = 0;
  for (int i = 0; i < SessionCount(); ++i) total += MinutesOf(session[i].end) - MinutesOf(session[i].begin);
  return total;
}

// A count outside 1 to 10 reads as no sessions, which bounds every loop over session.
int stuTradeHours::SessionCount() const { return count >= 1 && count <= 10 ? count : 0; }

// Breaks take no width: with the default hours 11:30 and 13:30 both give 150, 13:45 gives 165, and
// 12:00 gives -1.
int stuTradeHours::MinuteOffset(int hhmmss) const {
  int n = SessionCount();
  if (n == 0) return -1;
  // A time before the first session's begin belongs after midnight when some session runs past it.
  int m = MinutesOf(hhmmss);
  if (hhmmss < session[0].begin) m += 24 * 60;
  int offset = 0;
  for (int i = 0; i < n; ++i) {
    int b = MinutesOf(session[i].begin), e = MinutesOf(session[i].end);
    if (m >= b && m <= e) return offset + (m - b);
    offset += e - b;
  }
  return -1;
}

stuTradeHours stuTradeHours::TimeShareDefault() {
  stuTradeHours h;
  h.count = 2;
  h.session[0] = {90000, 113000};
  h.session[1] = {133000, 153000};
  return h;
}

void stuTrendPoint::FromQuote(const stuChartQuote& q, bool withoutSeconds) {
  double d = PriceDivisor(q.decimals);
  open = float(q.open / d);
  close = float(q.close / d);
  high = float(q.high / d);
  low = float(q.low / d);
  volume = std::isfinite(q.volume) ? q.volume : 0;
  amount = double(q.amount) * 0.01;
  // A zero time stays 0 instead of becoming a date in 1970.
  time = q.time ? ChartDateTimeOf(q.time, !withoutSeconds) : 0;
}

stuKLineBar::stuKLineBar() {
  for (auto& pane : index)
    for (float& v : pane) v = kNoValue;
}

void stuKLineBar::FromQuote(const stuChartQuote& q) {
  double d = PriceDivisor(q.decimals);
  open = float(q.open / d);
  close = float(q.close / d);
  high = float(q.high / d);
  low = float(q.low / d);
  volume = std::isfinite(q.volume) ? q.volume : 0;
  amount = double(q.amount) * 0.01;
  time = q.time ? ChartDateTimeOf(q.time, false) : 0;
}

void stuPricePoint::FromQuote(const stuChartQuote& q) {
  direction = q.direction;
  price = float(q.open / PriceDivisor(q.decimals));
  volume = SaturateFloat(q.volume);
  // Kept as plain seconds, unlike the chart datetimes of points and bars.
  time = int64_t(q.time);
}

const std::array<std::string, kQuoteListColumns>& QuoteListTitles() {
  static const std::array<std::string, kQuoteListColumns> titles{
      "编号", "商品代码", "商品名称", "开盘价", "最新价", "现量",   "涨跌",   "幅度%",    "最高价",  "最低价", "昨收盘价",
      "买价", "买量",     "卖价",     "卖量",   "成交量", "成交金额", "均价", "库存量", "量比%", "委比%", "换手率%"};
  return titles;
}

// The hour is not wrapped at midnight: 233000 plus one step gives 240000, which FormatHourMinute
// shows as 00:00.
int AddHalfHours(int hhmmss, int n) {
  int m = hhmmss % 10000 / 100 + 30 * n;
  return (hhmmss / 10000 + m / 60) * 10000 + (m % 60) * 100;
}

std::string FormatHourMinute(int hhmmss) {
  if (hhmmss > 235959) hhmmss -= 240000;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", hhmmss / 10000, hhmmss % 10000 / 100);
  return buf;
}
