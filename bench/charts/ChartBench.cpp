// The chart's costs: applying a real-time tick with 1000 bars held, the
// cursor-only repaint against a full redraw at 1920x1080, the indicator
// calculation, and drawing a 1000-row quote list.
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>

#include "charts/DuiTradeChart.h"
#include "zelkova/FormulaFace.h"

namespace {

int32_t Local(int y, int mo, int d, int h = 0, int mi = 0) {
  struct tm tm {};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_isdst = -1;
  return int32_t(mktime(&tm));
}

stuChartQuote Bar(int32_t t, double c, double volume) {
  stuChartQuote q;
  q.open = uint32_t((c - 0.3) * 100);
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

double Price(int i) { return 100 + 10 * std::sin(i / 9.0) + 0.02 * i; }

// 1000 five-minute bars ending 2026-12-11 15:00.
void FillFiveMinuteBars(CKLineGraph& g, int n) {
  int32_t end = Local(2026, 12, 11, 15, 0);
  for (int i = 0; i < n; ++i) g.PushRecord(Bar(end - (n - 1 - i) * 300, Price(i), 100 + i % 50), 0);
}

void BM_TickMergedIntoLastBar(benchmark::State& state) {
  CKLineData data;
  CKLineGraph g;
  g.SetData(&data);
  g.SetPeriod(5);
  FillFiveMinuteBars(g, 1000);
  stuChartQuote q = Bar(Local(2026, 12, 11, 15, 2), 101, 3);
  for (auto _ : state) g.PushRecord(q, 1);
  benchmark::DoNotOptimize(data.bars.size());
}
BENCHMARK(BM_TickMergedIntoLastBar);

void BM_TickOpensANewBar(benchmark::State& state) {
  CKLineData data;
  CKLineGraph g;
  g.SetData(&data);
  g.SetPeriod(5);
  FillFiveMinuteBars(g, 1000);
  stuChartQuote q = Bar(Local(2026, 12, 11, 15, 6), 101, 3);
  for (auto _ : state) {
    g.PushRecord(q, 1);
    data.bars.erase(std::prev(data.bars.end()));  // back to 1000 bars
  }
}
BENCHMARK(BM_TickOpensANewBar);

// A whole chart at 1920x1080 as the issue market shows it: the K-line with MA,
// VOL and MACD beside the 300-pixel right panel.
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
    int32_t end = Local(2026, 12, 11, 15, 0);
    for (int i = 0; i < bars; ++i) {
      stuChartQuote q = Bar(end - (bars - 1 - i) * 300, Price(i), 100 + i % 50);
      chart.AddQuoteRecord(&q, 0, 0);
    }
    chart.RefreshFromTime(0);
    chart.SetChartType(view);
  }
};

void BM_ChartTickApplied(benchmark::State& state) {
  Chart c(1000);
  stuChartQuote q = Bar(Local(2026, 12, 11, 15, 2), 101, 3);
  for (auto _ : state) c.chart.PushRealtimeQuote(&q);
}
BENCHMARK(BM_ChartTickApplied);

void SetPitch(Chart& c, bool allVisible) {
  std::lock_guard lk(c.chart.ChartLock());
  CKLineData* d = c.chart.KLine().Data();
  d->atEnd = 1;
  if (allVisible) {
    d->barPitch = 1;
    d->bodyWidth = 1;
  }
  c.chart.KLine().Refit();
}

void BM_FullRedraw1920x1080(benchmark::State& state) {
  Chart c(1000);
  SetPitch(c, state.range(0) != 0);
  c.chart.RenderFrame(true);
  {
    std::lock_guard lk(c.chart.ChartLock());
    state.counters["bars_visible"] = double(c.chart.KLine().Data()->visibleKeys.size());
  }
  for (auto _ : state) c.chart.RenderFrame(true);
}
BENCHMARK(BM_FullRedraw1920x1080)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CursorOnlyRepaint1920x1080(benchmark::State& state) {
  Chart c(1000);
  SetPitch(c, false);
  c.chart.RenderFrame(true);
  for (auto _ : state) c.chart.RenderFrame(false);
}
BENCHMARK(BM_CursorOnlyRepaint1920x1080)->Unit(benchmark::kMillisecond);

void BM_IndicatorCalculation(benchmark::State& state) {
  CFormulaFace::InitDefineTech();
  CKLineData data;
  data.InstallDefaultIndicators(true);
  CKLineGraph g;
  g.SetData(&data);
  g.SetPeriod(5);
  FillFiveMinuteBars(g, int(state.range(0)));
  for (auto _ : state) {
    g.MarkIndexesDirty();
    g.CalcIndexes();
  }
  stuIndexDesc* macd = data.FindIndicatorByName("MACD");
  state.counters["macd_lines"] = macd ? macd->lineCount : 0;
  if (!macd || macd->lineCount != 3) state.SkipWithError("the formula store did not load");
}
BENCHMARK(BM_IndicatorCalculation)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

void BM_QuoteListDraw1000Rows(benchmark::State& state) {
  Chart c(0, 4);
  for (int i = 1; i <= 1000; ++i) {
    stuQuoteRow row;
    row.code = std::to_string(1000 + i);
    row.code.insert(0, 1, 'G');
    row.name = std::string("商品") + std::to_string(i);
    row.rowNumber = i;
    row.quote.uiPreClose = 10000;
    row.quote.uiLast = uint32_t(10000 + (i * 37) % 400 - 200);
    row.quote.uiOpen = 10000;
    row.quote.uiHigh = 10300;
    row.quote.uiLow = 9800;
    row.quote.dbVolume = 100 + i;
    row.quote.iAmount = int64_t(row.quote.dbVolume * row.quote.uiLast);
    c.chart.UpdateQuoteRow(row);
  }
  {
    std::lock_guard lk(c.chart.ChartLock());
    c.chart.QuoteList().Data()->sortColumn = 7;
  }
  for (auto _ : state) c.chart.RenderFrame(true);
}
BENCHMARK(BM_QuoteListDraw1000Rows)->Unit(benchmark::kMillisecond);

}  // namespace
