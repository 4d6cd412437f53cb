// The data sets of the graphs: their points, ranges, value-to-pixel mapping,
// minute filling and panel statistics. They hold no lock: the chart's lock
// guards them.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "charts/GraphBase.h"

// The end of a trend range: a least volume scale, a base for an empty
// series, and the price range made symmetric about the base.
void FinishTrendRange(float& maxPrice, float& minPrice, float& basePrice, double& maxVolume, bool havePoints,
                      double prevClose);

// The price of minutes filled before the first trade: the base price, or the
// first trade's open while the base is not known.
float FillPrice(const std::map<uint64_t, stuTrendPoint>& points, uint64_t from, float basePrice);

// Ranges and mapping of the time-share and tick graphs.
struct CTimeTrendData : CGraphData {
  float maxPrice = 0;
  float minPrice = 9999999.0f;
  float basePrice = 0;
  double maxVolume = 0;
  uint64_t startKey = 0;
  int tickPitch = 5;
  ChartRect area;
  std::map<uint64_t, stuTrendPoint> points;
  stuTradeHours hours;

  void ResetRange(bool full);
  void ComputeRange();
  // Pixel row of a price; area.top when the range or the area is empty or
  // the price is not finite.
  float PriceToY(float price) const;
  float YToPrice(float y) const;
  void SetBasePrice(float price) {
    basePrice = price;
    baseGuessed = false;
  }
  // The base was made up by the range for want of a previous close: it is
  // made up again from the points at the next range, never kept as a close.
  bool baseGuessed = false;
  // Adds the trading minutes between two chart datetimes that have no point,
  // each repeating the previous minute's prices with no volume.
  void FillMinutes(uint64_t from, uint64_t to);
  // False for a point of a later day than the one shown, unless it is that
  // trading day's minutes after midnight.
  bool OnShownDay(uint64_t key) const;
};

// The bars of one goods in one period, the window in view and the indicators.
struct CKLineData : CGraphData {
  float maxValue = 0, minValue = 0, baseValue = 0;
  float barsMax = 0, barsMin = 0;
  int barPitch = 10;
  int bodyWidth = 6;
  int barsInView = 0;
  uint64_t firstKey = 0;
  ChartRect area;
  int period = 0;
  std::map<uint64_t, stuKLineBar> bars;
  std::vector<uint64_t> visibleKeys;
  int atEnd = 1;
  int activePane = 1;
  int mainId = 0;
  int subId = 0;
  std::list<stuIndexDesc> indicators;  // stable addresses while the chart lock is held
  int nextId = 1;
  std::vector<std::string> calcNames;
  std::map<std::string, stuIndexParam> params;
  // Counts changes of the bars held (history loads, resets, opened bars) and
  // of the displayed names; indicators are recalculated only when it moved.
  uint64_t revision = 0;

  // Bars, window and indicator values; the indicator table stays.
  void Reset();
  void SetArea(int left, int top, int right, int bottom);
  void ComputeView(bool snapToEnd);
  void ClampView(bool snap);
  void SetFirstVisible(uint64_t key, int back);
  uint64_t PrevKey(uint64_t key) const;
  uint64_t NextKey(uint64_t key) const;
  stuIndexDesc* FindIndicatorById(int id);
  stuIndexDesc* FindIndicatorByName(const std::string& name);
  int TakeNextId() { return nextId++; }
  stuIndexParam& Param(const std::string& name) { return params[name]; }
  void ComputeRange();
  // Pixel row of a value within [top, bottom]; top for an empty range or a
  // value that is not finite.
  static int ValueToY(int top, int bottom, float value, float max, float min);
  static float YToValue(int top, int bottom, int y, float max, float min);
  // Installs the default indicator table and the displayed indicators.
  void InstallDefaultIndicators(bool withVolume);
};

// Several days of minute points side by side.
struct CMultiDayData : CGraphData {
  float maxPrice = 0, minPrice = 9999999.0f, basePrice = 0;
  double maxVolume = 0;
  stuTradeHours hours;
  ChartRect area;
  std::map<uint64_t, std::map<uint64_t, stuTrendPoint>> days;

  void Reset();
  void ComputeRange();
  void FillDay(uint64_t from, uint64_t to);
};

// The deals of the deal list (and the right panel's latest deals).
struct CDealListData : CGraphData {
  float basePrice = 0;
  int pageSize = 0;
  int firstIndex = 0;
  ChartRect area;
  std::vector<stuPricePoint> deals;
  void Reset();
};

struct stuPanelLevel {
  double bidPrice = 0, bidVolume = 0;
  ChartRect bidRect;
  double askPrice = 0, askVolume = 0;
  ChartRect askRect;
};

// The right information panel: levels, day statistics and latest deals.
struct CRightPanelData : CGraphData {
  ChartRect headerRect, leftArrowBox, rightArrowBox;
  float orderRatio = 0, orderDiff = 0;
  int levelCount = 5;
  stuPanelLevel level[5];
  ChartRect levelsHitArea;
  float last = 0, average = 0, change = 0, open = 0, changePercent = 0, high = 0, currentVolume = 0, low = 0,
        volume = 0, volumeRatio = 0, amount = 0, turnoverRate = 0, prevClose = 0, prevSettle = 0, innerVolume = 0,
        outerVolume = 0;
  CDealListData ticks;

  void Reset();
  void SetQuote(const stuQuoteRow& row);
};

// Walks minutes from one chart datetime to another (at most 48 hours), calling
// fn for each minute inside the trading hours; days after the first count so
// that a night session past midnight and the day sessions after it both match.
template <typename Fn>
void ForEachTradingMinute(const stuTradeHours& hours, uint64_t from, uint64_t to, Fn&& fn);
uint64_t MinuteKey(uint64_t dt);
bool HasValidDate(uint64_t dt);
bool InTradingMinute(const stuTradeHours& hours, uint64_t fromDay, uint64_t dt);

template <typename Fn>
void ForEachTradingMinute(const stuTradeHours& hours, uint64_t from, uint64_t to, Fn&& fn) {
  constexpr int kMaxMinutes = 48 * 60;
  uint64_t end = MinuteKey(to);
  uint64_t t = MinuteKey(from);
  uint64_t firstDay = ChartDay(t);
  for (int i = 0; i < kMaxMinutes; ++i) {
    t = AddChartMinutes(t, 1);
    if (t >= end) break;
    if (InTradingMinute(hours, firstDay, t)) fn(t);
  }
}
