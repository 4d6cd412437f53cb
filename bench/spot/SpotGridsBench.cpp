// The spot window's order grids: refilling them with 1000 positions, and one
// quote repricing 200 positions of a goods with their profits and totals.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "SpotBenchSession.h"
#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"
#include "shell/spot/OrderGridColumns.h"
#include "shell/spot/OrderGrids.h"

namespace {

// Sets up the skin's dialog, a session with goods and positions, and the grids over both. If the
// dialog cannot be created the constructor returns early and grids stays null, so users must check
// dlg before they touch grids.
struct Bench {
  explicit Bench(int positions, int goodsCount) {
    new DuiSystem(nullptr, 0, SpotSkinFolder(), 0, 0, "");
    dlg = DuiSystem::CreateDialogByName("dlg_spot");
    if (dlg == nullptr) return;
    AddBenchGoods(session, goodsCount);
    AddBenchPositions(session, positions, goodsCount);
    InitOrderGridColumns(dlg, {true, 1920, 0, 1, 0, 0});
    grids = std::make_unique<CSpotOrderGrids>(session, CSpotOrderGrids::FindGrids(dlg, true), true);
  }
  ~Bench() {
    // The grids work on the dialog's controls, so they go before the system is released; left to
    // member destruction they would outlive it.
    grids.reset();
    DuiSystem::Release();
  }
  CDataProcess session;
  CDlgBase* dlg = nullptr;
  std::unique_ptr<CSpotOrderGrids> grids;
};

void BM_RefillPositionGrid1000(benchmark::State& state) {
  Bench b(1000, 20);
  if (b.dlg == nullptr) return state.SkipWithError("spot test skin not found");
  for (auto _ : state) b.grids->FillGrids();
}
BENCHMARK(BM_RefillPositionGrid1000)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_QuoteRepricing200Positions(benchmark::State& state) {
  // With a single goods all 200 positions are in "G0", so one quote reprices every row.
  Bench b(200, 1);
  if (b.dlg == nullptr) return state.SkipWithError("spot test skin not found");
  b.grids->FillGrids();
  int tick = 0;
  for (auto _ : state) {
    // The prices alternate, so each call brings a change: tick 0 gives 101.30 and 100.80, tick 1
    // gives 101.70 and 101.20. Both strings are made before tick++ in the call below.
    const std::string sell = tick % 2 ? "101.70" : "101.30";
    const std::string buy = tick % 2 ? "101.20" : "100.80";
    b.grids->RefreshGoodsProfit("G0", sell, buy, tick++ % 2, 10);
  }
}
BENCHMARK(BM_QuoteRepricing200Positions)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
