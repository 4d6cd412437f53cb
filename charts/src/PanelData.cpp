// The multi-day, deal-list and right-panel data sets.
#include <algorithm>
#include <cmath>

#include "charts/GraphData.h"

// Holds the numbers behind the multi-day graph, the deal list and the right panel. For the graph
// it finds the price and volume range and fills missing minutes within a day. For the panel,
// SetQuote turns the integer prices of a quote row into decimals and derives changes, ratios and
// averages, replacing a zero divisor's result with 0.
void CMultiDayData::Reset() {
  maxPrice = 0;
  minPrice = 9999999.0f;
  basePrice = 0;
  maxVolume = 0;
  days.clear();
}

void CMultiDayData::ComputeRange() {
  // The limits start from opposite extremes so that the first finite close replaces both; any
  // tells FinishTrendRange whether one was found.
  maxPrice = 0;
  minPrice = 9999999.0f;
  maxVolume = 0;
  double unit = goods.agreeUnit < 0.0001 ? 1.0 : goods.agreeUnit;
  double sumVolume = 0, sumAmount = 0;
  bool any = false;
  for (const auto& [day, pts] : days)
    for (const auto& [key, p] : pts) {
      if (!std::isfinite(p.close)) continue;
      any = true;
      maxPrice = std::max(maxPrice, p.close);
      minPrice = std::min(minPrice, p.close);
      maxVolume = std::max(maxVolume, p.volume);
      // Goods with this status have no average line, so closes alone set their range.
      if (goods.status == '2') continue;
      sumVolume += p.volume;
      sumAmount += p.amount;
      if (sumVolume > 0.0001) {
        float avg = float(sumAmount / sumVolume / unit);
        if (std::isfinite(avg)) {
          maxPrice = std::max(maxPrice, avg);
          minPrice = std::min(minPrice, avg);
        }
      }
    }
  FinishTrendRange(maxPrice, minPrice, basePrice, maxVolume, any, goods.prevClose);
}

// Only a day that already has points is filled, and all new minutes go into the day of from.
void CMultiDayData::FillDay(uint64_t from, uint64_t to) {
  if (from == 0 || to == 0 || !HasValidDate(from) || !HasValidDate(to)) return;
  auto day = days.find(ChartDay(from));
  if (day == days.end()) return;
  auto& pts = day->second;
  stuTrendPoint work;
  if (auto it = pts.find(from); it != pts.end()) {
    work = it->second;
  } else {
    // The first minute needs a price of its own, since the loop below copies forward from work.
    work.open = work.close = work.high = work.low = FillPrice(pts, from, basePrice);
    work.time = from;
    pts[from] = work;
  }
  ForEachTradingMinute(hours, from, to, [&](uint64_t key) {
    if (auto it = pts.find(key); it != pts.end()) {
      work = it->second;
      return;
    }
    work.time = key;
    // A gap repeats the previous prices but had no trades. With points at 09:30 and 09:33, 09:31
    // and 09:32 take the 09:30 prices; keeping its volume would count it three times.
    work.volume = work.amount = 0;
    pts[key] = work;
  });
}

void CDealListData::Reset() {
  basePrice = 0;
  pageSize = 0;
  firstIndex = 0;
  area = {};
  deals.clear();
}

void CRightPanelData::Reset() {
  orderRatio = orderDiff = 0;
  for (auto& l : level) l = stuPanelLevel{};
  levelCount = 5;
  last = average = change = changePercent = high = currentVolume = low = volume = volumeRatio = amount =
      turnoverRate = innerVolume = outerVolume = 0;
  ticks.pageSize = 0;
  ticks.firstIndex = 0;
  ticks.area = {};
  ticks.deals.clear();
}

void CRightPanelData::SetQuote(const stuQuoteRow& row) {
  goods = row.Goods();
  const stuQuoteData& q = row.quote;
  double d = PriceDivisor(row.decimals);
  double bids = 0, asks = 0;
  for (int i = 0; i < 5; ++i) {
    const stuDepthLevel& bid = BidLevel(q.depth, i);
    const stuDepthLevel& ask = AskLevel(q.depth, i);
    bids += bid.dbVolume;
    asks += ask.dbVolume;
    level[i].bidPrice = bid.uiPrice / d;
    level[i].bidVolume = bid.dbVolume;
    level[i].askPrice = ask.uiPrice / d;
    level[i].askVolume = ask.dbVolume;
  }
  orderDiff = SaturateFloat(bids - asks);
  // Bids of 300 against asks of 100 give a difference of 200 and a ratio of 50 percent. An empty
  // book gives 0.
  orderRatio = bids + asks > 0 ? SaturateFloat((bids - asks) * 100 / (bids + asks)) : 0;
  last = float(q.uiLast / d);
  open = float(q.uiOpen / d);
  high = float(q.uiHigh / d);
  low = float(q.uiLow / d);
  prevClose = float(q.uiPreClose / d);
  prevSettle = float(q.uiPreSettle / d);
  // A missing previous close would divide by zero, and a missing last price would show as a fall
  // of 100 percent.
  if (q.uiPreClose == 0 || q.uiLast == 0) {
    change = changePercent = 0;
  } else {
    // The percentage needs no divisor because both prices share it: 1050 against 1000 is 5
    // percent, and 0.5 in price with a divisor of 100.
    float diff = float(q.uiLast) - float(q.uiPreClose);
    change = diff / float(d);
    changePercent = diff * 100.0f / float(q.uiPreClose);
  }
  currentVolume = SaturateFloat(q.dbCurVolume);
  volume = SaturateFloat(q.dbVolume);
  innerVolume = SaturateFloat(q.dbInnerVolume);
  outerVolume = SaturateFloat(q.dbOuterVolume);
  volumeRatio = float(q.uiVolRatio * 0.01);
  amount = SaturateFloat(double(q.iAmount) * 0.01);
  turnoverRate = row.stock > 0 ? SaturateFloat(q.dbVolume * 100 / row.stock) : 0;
  double unit = row.agreeUnit < 0.0001 ? 1.0 : row.agreeUnit;
  // The amount is held in hundredths. 10000000 becomes 100000, and with volume 100 and unit 10 the
  // average is 100.
  average = q.dbVolume > 0 && row.status != '2' ? SaturateFloat(double(q.iAmount) * 0.01 / q.dbVolume / unit) : 0;
}
