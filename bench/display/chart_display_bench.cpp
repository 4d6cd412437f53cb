// The chart on the real display: from a key, or a native click, to the
// presented frame that shows what it did, on a 1280x760 issue-market chart
// with 200 day bars, its volume pane and two indicator panes. Run it against
// an X server, e.g.
//   XVFB_SCREEN=1920x1080x24 tests/display/run-under-xvfb.sh build/release/bench/chart_display_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "charts/DuiTradeChart.h"
#include "dui/DuiApplication.h"
#include "dui/DuiDriver.h"
#include "dui/DuiSystem.h"
#include "dui/SdlBackend.h"
#include "zelkova/FormulaFace.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string SkinFolder() {
  const char* root = std::getenv("KORVANE_SOURCE_DIR");
  return std::string(root ? root : KORVANE_SOURCE_DIR_DEFAULT) + "/tests/charts/skin";
}

bool SpinUntil(const std::function<bool()>& cond) {
  auto deadline = Clock::now() + std::chrono::seconds(5);
  while (!cond())
    if (Clock::now() > deadline) return false;
  return true;
}

// The chart's window running modally, its K-line filled and drawn on screen.
struct ChartWindow {
  ChartWindow() {
    CFormulaFace::InitDefineTech();
    new DuiSystem(nullptr, 0, SkinFolder(), 0, 0, "");
    CDuiTradeChart::Register();
    backend = std::dynamic_pointer_cast<CSdlBackend>(DuiSystem::GetBackend());
    dlg = DuiSystem::CreateDialogByName("dlg_slchart");
    chart = dlg ? dynamic_cast<CDuiTradeChart*>(dlg->GetControl("SLChart")) : nullptr;
    if (!backend || !chart) return;
    stuChartGoods goods;
    goods.code = "TEA01";
    goods.name = "普洱茶饼";
    goods.decimals = 2;
    stuTradeHours hours = stuTradeHours::TimeShareDefault();
    chart->SelectGoods(&goods, 100, &hours);
    stuChartQuote header;
    header.period = 100;
    chart->AddQuoteRecord(&header, 0, 0);
    struct tm day {};
    day.tm_year = 2025 - 1900;
    day.tm_mon = 0;
    day.tm_mday = 2;
    day.tm_isdst = -1;
    const int32_t first = int32_t(mktime(&day));
    for (int i = 0; i < 200; ++i) {
      const double base = 100 + 8 * std::sin(i / 9.0) + i * 0.1;
      stuChartQuote q;
      q.open = uint32_t((base - 1) * 100);
      q.close = uint32_t((base + (i % 2 ? -1.5 : 1.5)) * 100);
      q.high = uint32_t((base + 3) * 100);
      q.low = uint32_t((base - 3) * 100);
      q.volume = 1000 + 13 * i;
      q.amount = int64_t(q.volume * base * 100);
      q.time = first + i * 86400;
      q.decimals = 2;
      q.period = 100;
      chart->AddQuoteRecord(&q, 0, 0);
    }
    chart->RefreshFromTime(0);
    chart->SetChartType(3);
    run = std::async(std::launch::async, [this] { return dlg->DoModal(); });
    ok = SpinUntil([&] { return backend->IsShownOnScreen(dlg) && chart->RenderIdle(); });
  }
  ~ChartWindow() {
    if (run.valid()) {
      dlg->EndDialog(2);
      run.wait();
    }
    DuiSystem::Release();
    CFormulaFace::ExitDefineTech();
  }
  // Waits until the chart drew its own frame after the mark and the display
  // presented one after that: the change is on the screen.
  bool OnScreen(uint64_t chartFrames) {
    if (!SpinUntil([&] { return chart->FrameCount() > chartFrames && chart->RenderIdle(); })) return false;
    const uint64_t shown = backend->GetFrameCount();
    return SpinUntil([&] { return backend->GetFrameCount() > shown; });
  }
  std::shared_ptr<CSdlBackend> backend;
  CDlgBase* dlg = nullptr;
  CDuiTradeChart* chart = nullptr;
  std::future<int> run;
  bool ok = false;
};

// Up and Down in turn: the bars widen and narrow, so every key redraws the K-line.
void BM_ChartKeyToPresentedFrame(benchmark::State& state) {
  ChartWindow w;
  if (!w.ok) {
    state.SkipWithError("no chart on the display");
    return;
  }
  const CDuiDriver driver;
  const CRect rc = w.chart->GetRect();
  if (!driver.ClickAt(w.dlg, rc.left + 5, rc.top + 5) ||
      !driver.WaitFor([&] { return w.dlg->GetFocusControl().get() == w.chart; })) {
    state.SkipWithError("the chart takes no keys");
    return;
  }
  bool up = true;
  for (auto _ : state) {
    const uint64_t frames = w.chart->FrameCount();
    const auto t0 = Clock::now();
    if (!driver.PressKey(w.dlg, up ? ChartKeys::kUp : ChartKeys::kDown) || !w.OnScreen(frames)) {
      state.SkipWithError("the key never reached the screen");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    up = !up;
  }
}
BENCHMARK(BM_ChartKeyToPresentedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A native click on an indicator tab under the K-line, KDJ and RSI in turn:
// the lower pane is calculated again and redrawn.
void BM_ChartTabClickToPresentedFrame(benchmark::State& state) {
  ChartWindow w;
  if (!w.ok) {
    state.SkipWithError("no chart on the display");
    return;
  }
  auto tabPoint = [&](const char* name, int& x, int& y) {
    std::lock_guard lk(w.chart->ChartLock());
    stuIndexDesc* d = w.chart->KLine().Data()->FindIndicatorByName(name);
    if (d == nullptr || d->area.Empty()) return false;
    const CRect rc = w.chart->GetRect();
    x = rc.left + (d->area.left + d->area.right) / 2;
    y = rc.top + (d->area.top + d->area.bottom) / 2;
    return true;
  };
  bool kdj = true;
  for (auto _ : state) {
    int x = 0, y = 0;
    if (!tabPoint(kdj ? "KDJ" : "RSI", x, y)) {
      state.SkipWithError("no indicator tab");
      break;
    }
    const uint64_t frames = w.chart->FrameCount();
    const auto t0 = Clock::now();
    w.backend->InjectClick(w.dlg, x, y);
    if (!w.OnScreen(frames)) {
      state.SkipWithError("the click never reached the screen");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    kdj = !kdj;
  }
}
BENCHMARK(BM_ChartTabClickToPresentedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (DuiIsHeadless()) {
    std::fprintf(stderr, "chart_display_bench needs an X display\n");
    return 1;
  }
  return DuiRunApplication([] {
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
  });
}
