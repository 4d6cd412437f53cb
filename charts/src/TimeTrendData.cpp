/*
 * Turns the time-ordered points of a trend graph into a price and volume range and into pixel
 * positions. ComputeRange scans the points from startKey on and hands the raw extremes to
 * FinishTrendRange, which shapes them around basePrice. PriceToY and YToPrice rely on that range
 * and on area, so both must be set before they are used. FillMinutes closes gaps between trades,
 * with a first price from FillPrice. Times are numbers of the form day * 1000000 + hhmmss.
 */
#include <algorithm>
#include <cmath>

#include "charts/GraphData.h"

uint64_t MinuteKey(uint64_t dt) { return dt / 100 * 100; }

bool HasValidDate(uint64_t dt) {
  ChartDateParts p = SplitChartDateTime(dt);
  return p.year > 0 && p.month > 0 && p.day > 0;
}

// Sessions past midnight are written with hours above 24, so 01:30 on a later day than fromDay is
// also tried as 253000.
bool InTradingMinute(const stuTradeHours& hours, uint64_t fromDay, uint64_t dt) {
  int hhmm00 = ChartTimeOfDay(dt) / 100 * 100;
  if (hours.Contains(hhmm00)) return true;
  return ChartDay(dt) != fromDay && hours.Contains(hhmm00 + 240000);
}

float FillPrice(const std::map<uint64_t, stuTrendPoint>& points, uint64_t from, float basePrice) {
  if (basePrice > 0.0001f) return basePrice;
  // Without a known previous close the first minutes repeat the first trade, not 0.
  auto it = points.lower_bound(from);
  if (it == points.end()) it = points.begin();
  return it == points.end() ? 0.0f : it->second.open;
}

void CTimeTrendData::ResetRange(bool full) {
  maxPrice = 0;
  minPrice = 9999999.0f;
  basePrice = 0;
  maxVolume = 0;
  points.clear();
  startKey = 0;
  tickPitch = 5;
  if (full) {
    goods.Reset();
    showVolume = 0;
  }
}

// Makes the raw range symmetric about basePrice, which puts the base on the middle grid row.
// Without a base, the point a third of the way up is taken: prices 9 to 12 give base 10, then up 2
// and down 1 give a range of 8 to 12. Empty, all-zero and flat data get a percentage band instead,
// to keep some height in the scale.
void FinishTrendRange(float& maxPrice, float& minPrice, float& basePrice, double& maxVolume, bool havePoints,
                 double prevClose) {
  if (!havePoints) {
    if (std::fabs(basePrice) < 0.0001f) basePrice = float(prevClose);
    maxVolume = 100;
    maxPrice = basePrice * 1.1f;
    minPrice = basePrice * 0.9f;
    if (std::fabs(basePrice) < 0.0001f) {
      // Nothing to show and no base: a neutral scale instead of a zero-height one.
      basePrice = 100;
      maxPrice = 110;
      minPrice = 90;
    }
    return;
  }
  bool baseWasZero = std::fabs(basePrice) < 0.0001f;
  if (std::fabs(maxVolume) < 0.0001) maxVolume = 1000;
  if (maxVolume < 20) maxVolume = 20;
  if (std::fabs(maxPrice) < 0.0001f) {
    if (baseWasZero) basePrice = 100;
    maxPrice = basePrice * 1.2f;
    minPrice = basePrice * 0.8f;
  }
  if (baseWasZero) basePrice = minPrice + (maxPrice - minPrice) / 3;
  float up = std::fabs(maxPrice - basePrice), down = std::fabs(minPrice - basePrice);
  if (up < 0.0001f && down < 0.0001f) {
    maxPrice = basePrice * 1.1f;
    minPrice = basePrice * 0.9f;
  } else if (down <= up) {
    maxPrice = basePrice + up;
    minPrice = basePrice - up;
    if (minPrice < 1e-8f) minPrice = 1e-8f;
  } else {
    minPrice = basePrice - down;
    maxPrice = basePrice + down;
  }
}

void CTimeTrendData::ComputeRange() {
  // A guessed base came from the former range. If it were kept, it would count as a real one and
  // no longer follow new prices.
  if (baseGuessed) basePrice = 0;
  maxPrice = 0;
  minPrice = 9999999.0f;
  maxVolume = 0;
  bool visited = false;
  if (!points.empty()) {
    auto it = startKey ? points.find(startKey) : points.begin();
    double unit = goods.agreeUnit < 0.0001 ? 1.0 : goods.agreeUnit;
    double sumVolume = 0, sumAmount = 0;
    for (; it != points.end(); ++it) {
      const stuTrendPoint& p = it->second;
      if (!std::isfinite(p.close)) continue;
      visited = true;
      maxPrice = std::max(maxPrice, p.close);
      minPrice = std::min(minPrice, p.close);
      maxVolume = std::max(maxVolume, p.volume);
      // The running average is drawn on the same scale, so it widens the range too. An amount of
      // 105000 over a volume of 100 with a unit of 100 gives 10.5.
      if (goods.status != '2') {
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
    }
  }
  // Set before FinishTrendRange, which may overwrite the zero basePrice that this test looks for.
  baseGuessed = std::fabs(basePrice) < 0.0001f && std::fabs(goods.prevClose) < 0.0001;
  FinishTrendRange(maxPrice, minPrice, basePrice, maxVolume, visited, goods.prevClose);
}

// The top edge stands for maxPrice: with top 50, height 300 and a range of 8 to 12, price 11 lands
// at 125. YToPrice is the reverse.
float CTimeTrendData::PriceToY(float price) const {
  float span = maxPrice - minPrice;
  if (!std::isfinite(price) || !std::isfinite(span) || std::fabs(span) < 1e-12f || area.Height() <= 0)
    return float(area.top);
  float y = float(area.top) + float(area.Height()) * (maxPrice - price) / span;
  return std::isfinite(y) ? y : float(area.top);
}

float CTimeTrendData::YToPrice(float y) const {
  if (area.Height() <= 0 || !std::isfinite(y)) return maxPrice;
  float v = maxPrice - (maxPrice - minPrice) / float(area.Height()) * (y - float(area.top));
  return std::isfinite(v) ? v : maxPrice;
}

// The first point sets the shown day, and earlier keys pass too. Of the following day only times
// in a session past midnight pass: 00:30 is tested as 243000.
bool CTimeTrendData::OnShownDay(uint64_t key) const {
  if (points.empty()) return true;
  const uint64_t shown = ChartDay(points.begin()->first);
  const uint64_t day = ChartDay(key);
  if (day <= shown) return true;
  const uint64_t next = ChartDay(AddChartMinutes(shown * 1000000, 24 * 60));
  return day == next && hours.Contains(ChartTimeOfDay(key) / 100 * 100 + 240000);
}

// Carries the last known point from minute to minute. Present points are kept and become the new
// pattern; a gap gets the pattern's prices with zero volume and amount, so the day's sums do not
// change. A guessed base is passed as 0, so that FillPrice takes a trade's open instead.
void CTimeTrendData::FillMinutes(uint64_t from, uint64_t to) {
  if (from == 0 || !HasValidDate(from) || !HasValidDate(to)) return;
  stuTrendPoint work;
  if (auto it = points.find(from); it != points.end()) {
    work = it->second;
  } else {
    work.open = work.close = work.high = work.low = FillPrice(points, from, baseGuessed ? 0.0f : basePrice);
    work.time = from;
    points[from] = work;
  }
  ForEachTradingMinute(hours, from, to, [&](uint64_t key) {
    if (auto it = points.find(key); it != points.end()) {
      work = it->second;
      return;
    }
    work.time = key;
    work.volume = work.amount = 0;
    points[key] = work;
  });
}
