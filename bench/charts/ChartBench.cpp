// The chart's costs: applying a real-time tick with 1000 bars held, the
// cursor-only repaint against a full redraw at 1920x1080, the indicator
// calculation, and drawing a 1000-row quote list.
#include <benchmark/benchmark.h>

#include "ChartScenes.h"

namespace {

using scenes::Bar;
using scenes::Local;

// n five-minute bars ending 2026-12-11 15:00.
void FillFiveMinuteBars(CKLineGraph& g, int n) {
  // Counts back from the last bar in steps of 300 seconds: with n = 1000 the first bar lies 999 *
  // 300 = 299700 seconds before it, and i = n - 1 falls on the end itself.
  int32_t end = scenes::LastBarTime();
  for (int i = 0; i < n; ++i) g.PushRecord(Bar(end - (n - 1 - i) * 300, scenes::Price(i), 100 + i % 50), 0);
}

void BM_TickMergedIntoLastBar(benchmark::State& state) {
  CKLineData data;
  CKLineGraph g;
  g.SetData(&data);
  g.SetPeriod(5);
  FillFiveMinuteBars(g, 1000);
  // Two minutes after the last bar's time, so within its five minutes. BM_TickOpensANewBar uses
  // 15:06, which is past them.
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

using Chart = scenes::Chart;

// The same tick as in BM_TickMergedIntoLastBar, but sent through the whole chart object instead of
// the graph alone.
void BM_ChartTickApplied(benchmark::State& state) {
  Chart c(1000);
  stuChartQuote q = Bar(Local(2026, 12, 11, 15, 2), 101, 3);
  for (auto _ : state) c.chart.PushRealtimeQuote(&q);
}
BENCHMARK(BM_ChartTickApplied);

void BM_FullRedraw1920x1080(benchmark::State& state) {
  Chart c(1000);
  c.SetPitch(state.range(0) != 0);
  // One frame is drawn before timing, so first-time work is not measured and the visible bars can
  // be counted below.
  c.chart.RenderFrame(true);
  {
    // The scope ends before the timed loop, so the lock is not held while frames are drawn.
    std::lock_guard lk(c.chart.ChartLock());
    state.counters["bars_visible"] = double(c.chart.KLine().Data()->visibleKeys.size());
  }
  for (auto _ : state) c.chart.RenderFrame(true);
}
BENCHMARK(BM_FullRedraw1920x1080)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CursorOnlyRepaint1920x1080(benchmark::State& state) {
  Chart c(1000);
  c.SetPitch(false);
  // The full frame comes first because the timed passes repaint the cursor over a chart already
  // drawn.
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
    // Without this mark a later pass could find the indexes up to date and measure no calculation.
    g.MarkIndexesDirty();
    g.CalcIndexes();
  }
  stuIndexDesc* macd = data.FindIndicatorByName("MACD");
  state.counters["macd_lines"] = macd ? macd->lineCount : 0;
  // MACD has three lines. Any other count means the formulas were not loaded, and the run is
  // reported as an error instead of a misleadingly fast time.
  if (!macd || macd->lineCount != 3) state.SkipWithError("the formula store did not load");
}
BENCHMARK(BM_IndicatorCalculation)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

void BM_QuoteListDraw1000Rows(benchmark::State& state) {
  Chart c(0, 4);
  // The list is filled once outside the loop, so the time covers drawing alone.
  c.FillQuoteList();
  for (auto _ : state) c.chart.RenderFrame(true);
}
BENCHMARK(BM_QuoteListDraw1000Rows)->Unit(benchmark::kMillisecond);

}  // namespace
