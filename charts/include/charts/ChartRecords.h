// The plain records the chart is fed with and keeps: quotes, goods, quote
// list rows, trading hours, trend points, K-line bars, deals and indicator
// descriptors. Texts are UTF-8; prices arrive scaled by 10^decimals.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "charts/ChartTime.h"
#include "session/quote/QuoteRecords.h"

namespace chart_records {

// The mark of an indicator slot without a value.
inline constexpr float kNoValue = 2147483648.0f;
// Panes of a K-line bar's indicator values, and values per pane.
inline constexpr int kIndexPanes = 3;
inline constexpr int kIndexValues = 5;


// One record with which the stores and the main window feed every graph:
// history bars, time-share items, ticks and real-time quotes.
struct stuChartQuote {
  uint32_t open = 0;
  uint32_t high = 0;
  uint32_t low = 0;
  uint32_t close = 0;
  uint8_t direction = 0;  // 'b', 's', else neutral; ticks only
  int64_t amount = 0;     // hundredths
  double volume = 0;
  int32_t time = 0;       // seconds since 1970; 0 marks a period header
  uint8_t decimals = 0;
  int32_t period = 0;
  uint64_t dayStart = 0;  // chart datetime of the trading day's start; 0 = K-line only
  std::string code;
  std::string name;
};

// The goods part every graph keeps and every quote list row begins with.
struct stuChartGoods {
  std::string code;
  std::string name;
  uint8_t decimals = 2;
  double stock = 0;
  double agreeUnit = 1.0;
  int32_t status = '1';  // '2' leaves the goods out of totals and the average line
  int32_t rowNumber = 0;
  double prevClose = 0;
  void Reset() { *this = stuChartGoods{}; }
};

// One row of the quote list: the goods part and the row's quote snapshot.
struct stuQuoteRow : stuChartGoods {
  stuQuoteData quote;
  const stuChartGoods& Goods() const { return *this; }
};

struct stuTradeSession {
  int32_t begin = 60001;
  int32_t end = 280001;
};

// Trading hours: up to ten sessions of HHMMSS; an end above 240000 lies after midnight.
struct stuTradeHours {
  uint8_t count = 0;
  std::array<stuTradeSession, 10> session{};
  bool Contains(int hhmmss) const;
  int TotalMinutes() const;
  int SessionCount() const;
  // The minute's offset within the trading sessions (0 for the first
  // session's begin), or -1 outside them; times after midnight count from 24:00.
  int MinuteOffset(int hhmmss) const;
  static stuTradeHours TimeShareDefault();
};

// One point of the time-share, tick and multi-day graphs.
struct stuTrendPoint {
  float open = 0, close = 0, high = 0, low = 0;
  float average = 0;
  double volume = 0;
  double amount = 0;  // value
  uint64_t time = 0;  // chart datetime
  void FromQuote(const stuChartQuote& q, bool withoutSeconds);
  void Clear() { *this = stuTrendPoint{}; }
};

// One K-line bar; its indicator values start as "no value".
struct stuKLineBar {
  float open = 0, close = 0, high = 0, low = 0;
  uint64_t time = 0;
  double volume = 0;
  double amount = 0;
  float index[kIndexPanes][kIndexValues];
  stuKLineBar();
  void FromQuote(const stuChartQuote& q);
};

// One deal of the deal list and the right panel's tick list.
struct stuPricePoint {
  int64_t time = 0;
  uint8_t direction = 0;
  float price = 0;
  float volume = 0;
  void FromQuote(const stuChartQuote& q);
  void Clear() { *this = stuPricePoint{}; }
};

}  // namespace chart_records

using chart_records::kIndexPanes;
using chart_records::kIndexValues;
using chart_records::kNoValue;
using chart_records::stuChartQuote;
using chart_records::stuChartGoods;
using chart_records::stuQuoteRow;
using chart_records::stuTradeSession;
using chart_records::stuTradeHours;
using chart_records::stuTrendPoint;
using chart_records::stuKLineBar;
using chart_records::stuPricePoint;

struct ChartRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  friend bool operator==(const ChartRect&, const ChartRect&) = default;
};

struct ChartColor {
  uint8_t a = 255, r = 0, g = 0, b = 0;
  static constexpr ChartColor Rgb(uint8_t r, uint8_t g, uint8_t b) { return {255, r, g, b}; }
  friend bool operator==(const ChartColor&, const ChartColor&) = default;
};

// The default colours of indicator lines 1 to 5.
inline constexpr std::array<ChartColor, 5> kLineColors{ChartColor::Rgb(255, 255, 255), ChartColor::Rgb(255, 255, 0),
                                                       ChartColor::Rgb(255, 0, 255), ChartColor::Rgb(0, 230, 0),
                                                       ChartColor::Rgb(0, 255, 255)};

struct stuIndexLine {
  std::string name;
  int32_t param1 = 0;
  int32_t param2 = 0;
  int32_t style = 1;  // 1 line, 2 sticks, 3 volume bars
  ChartRect legend;
};

// One indicator of the K-line graph and its value range in view.
struct stuIndexDesc {
  float maxValue = 0;
  float minValue = 9999999.0f;
  float baseValue = 0;
  std::string name;
  std::array<ChartColor, 5> lineColor = kLineColors;
  int32_t paramCount = 0;
  int32_t lineCount = 0;
  std::string title;
  std::array<stuIndexLine, 5> line{};
  int32_t selectedLine = -1;
  int32_t pane = 0;  // 0 main, 1 first sub-pane, 2 second sub-pane
  int32_t id = 0;
  ChartRect area;
  int32_t listed = 1;
};

// Settings and last calculation of one indicator, by name in the K-line data set.
struct stuIndexParam {
  ChartRect area;
  int32_t lineCount = 0;
  int32_t paramCount = 0;
  std::array<int32_t, 10> param{};
  std::array<std::string, 10> lineName{};
  std::array<int32_t, 10> lineStyle{};
  std::string title;
  float maxValue = 0, minValue = 0, baseValue = 0;
  std::array<ChartColor, 5> lineColor = kLineColors;
};

// The 22 quote list column titles, indexed by column.
inline constexpr int kQuoteListColumns = 22;
const std::array<std::string, kQuoteListColumns>& QuoteListTitles();

// 10^decimals, and 1 when that is below 1.001.
double PriceDivisor(int decimals);
// A float from a double, held at the largest finite float and never NaN.
float SaturateFloat(double v);

// n half hours after a time of day, as HHMM00 (hours are not wrapped).
int AddHalfHours(int hhmmss, int n);
// "HH:MM"; a time above 23:59:59 first loses 24 hours.
std::string FormatHourMinute(int hhmmss);
