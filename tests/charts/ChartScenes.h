// The chart's busiest pictures, shared by the reference-render test and the
// benchmarks: the K-line at 1920x1080 with MA, VOL and MACD beside the
// 300-pixel right panel, as the issue market shows it, and the quote list of
// 1000 goods. Bar times are local: a test that compares pictures fixes the
// time zone first.
#pragma once

#include <cmath>
#include <ctime>
#include <mutex>
#include <string>

#include "charts/DuiTradeChart.h"
#include "zelkova/FormulaFace.h"

namespace scenes {

inline int32_t Local(int y, int mo, int d, int h = 0, int mi = 0) {
  struct tm tm {};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_isdst = -1;
  return int32_t(mktime(&tm));
}

// A bar closing at c that opened `open` away from it (rising below it).
inline stuChartQuote Bar(int32_t t, double c, double volume, double open = -0.3) {
  stuChartQuote q;
  q.open = uint32_t((c + open) * 100);
  q.high = uint32_t((c + 0.8) * 100);
  q.low = uint32_t((c - 0.9) * 100);
  q.close = uint32_t(c * 100);
  q.volume = volume;
  q.amount = int64_t(volume * c * 100);
  q.time = t;
  q.decimals = 2;
  q.code = "AG01";
  return q;
}

inline double Price(int i) { return 100 + 10 * std::sin(i / 9.0) + 0.02 * i; }

// Mostly rising bars, with falling ones beside them and a level one now and then.
inline double OpenOffset(int i) { return i % 11 == 5 ? 0 : i % 5 == 1 || i % 5 == 3 ? 0.3 : -0.3; }

// Five-minute bars ending 2026-12-11 15:00.
inline int32_t LastBarTime() { return Local(2026, 12, 11, 15, 0); }

// A chart at 1920x1080 showing `view` (3 the K-line, 4 the quote list), fed
// with `bars` five-minute bars.
struct Chart {
  CDuiTradeChart chart{nullptr, nullptr};
  explicit Chart(int bars, int view = 3) {
    CFormulaFace::InitDefineTech();
    chart.SetChartAttribute("bNeedVol", "1");
    chart.SetChartAttribute("RightWith", "300");
    chart.SetChartAttribute("pos", "0,0,1920,1080");
    chart.Layout(CRect{0, 0, 1920, 1080});
    stuChartGoods goods;
    goods.code = "AG01";
    goods.name = "白银";
    stuTradeHours hours = stuTradeHours::TimeShareDefault();
    chart.SelectGoods(&goods, 5, &hours);
    stuChartQuote header;
    header.period = 5;
    chart.AddQuoteRecord(&header, 0, 0);
    int32_t end = LastBarTime();
    for (int i = 0; i < bars; ++i) {
      stuChartQuote q = Bar(end - (bars - 1 - i) * 300, Price(i), 100 + i % 50, OpenOffset(i));
      chart.AddQuoteRecord(&q, 0, 0);
    }
    chart.RefreshFromTime(0);
    chart.SetChartType(view);
  }
  // Follows the newest bar; with allVisible, one pixel per bar so that every
  // bar held is in view.
  void SetPitch(bool allVisible) {
    std::lock_guard lk(chart.ChartLock());
    CKLineData* d = chart.KLine().Data();
    d->atEnd = 1;
    if (allVisible) {
      d->barPitch = 1;
      d->bodyWidth = 1;
    }
    chart.KLine().Refit();
  }
  // 1000 goods, rising, falling and level, sorted by the change column.
  void FillQuoteList() {
    for (int i = 1; i <= 1000; ++i) {
      stuQuoteRow row;
      row.code = "G" + std::to_string(1000 + i);
      row.name = std::string("商品") + std::to_string(i);
      row.rowNumber = i;
      row.quote.uiPreClose = 10000;
      row.quote.uiLast = uint32_t(10000 + (i * 37) % 400 - 200);
      row.quote.uiOpen = 10000;
      row.quote.uiHigh = 10300;
      row.quote.uiLow = 9800;
      row.quote.dbVolume = 100 + i;
      row.quote.iAmount = int64_t(row.quote.dbVolume * row.quote.uiLast);
      chart.UpdateQuoteRow(row);
    }
    std::lock_guard lk(chart.ChartLock());
    chart.QuoteList().Data()->sortColumn = 7;
  }
};

}  // namespace scenes
