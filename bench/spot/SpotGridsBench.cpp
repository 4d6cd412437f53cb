// The spot window's position grid: refilling it with 1000 positions, and one
// quote repricing 200 positions of a goods with their profits and totals.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "dui/DlgBase.h"
#include "dui/DuiSystem.h"
#include "session/DataProcess.h"
#include "shell/spot/OrderGridColumns.h"
#include "shell/spot/OrderGrids.h"

namespace {

std::string SkinFolder() {
  const char* root = std::getenv("KORVANE_SOURCE_DIR");
  return std::string(root ? root : KORVANE_SOURCE_DIR_DEFAULT) + "/tests/shell/spot/skin";
}

struct Bench {
  explicit Bench(int positions, int goodsCount) {
    new DuiSystem(nullptr, 0, SkinFolder(), 0, 0, "");
    dlg = DuiSystem::CreateDialogByName("dlg_spot");
    if (dlg == nullptr) return;
    for (int g = 0; g < goodsCount; ++g) {
      auto info = std::make_unique<stuCodeInfo>();
      info->strCode = "G" + std::to_string(g);
      info->strName = "商品" + std::to_string(g);
      info->iMinDecimal = 2;
      info->dbAgreeUnit = 10;
      info->strSell = "101.50";
      info->strBuy = "101.00";
      info->strHigh = info->strLow = "101.00";
      session.AddCodeInfo(std::move(info));
    }
    for (int i = 0; i < positions; ++i) {
      stuOrder o;
      o.iOpensn = 100000 + i;
      o.szGoodsCode = "G" + std::to_string(i % goodsCount);
      o.eDirection = i % 2 ? 's' : 'b';
      o.dbOpenAmount = 1 + i % 5;
      o.iOpenPrice = o.iHolderPrice = 10000 + i % 300;
      o.iMinDecimal = 2;
      o.szOrderTime = "2026-12-17 09:30:00";
      session.m_vecHoldOrders.Replace(o);
    }
    InitOrderGridColumns(dlg, {true, 1920, 0, 1, 0, 0});
    grids = std::make_unique<CSpotOrderGrids>(session, CSpotOrderGrids::FindGrids(dlg, true), true);
  }
  ~Bench() {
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
  for (auto _ : state) b.grids->FillOrderGrid();
}
BENCHMARK(BM_RefillPositionGrid1000)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_QuoteRepricing200Positions(benchmark::State& state) {
  Bench b(200, 1);
  if (b.dlg == nullptr) return state.SkipWithError("spot test skin not found");
  b.grids->FillOrderGrid();
  int tick = 0;
  for (auto _ : state) {
    const std::string sell = tick % 2 ? "101.70" : "101.30";
    const std::string buy = tick % 2 ? "101.20" : "100.80";
    b.grids->RefreshGoodsProfit("G0", sell, buy, tick++ % 2, 10);
  }
}
BENCHMARK(BM_QuoteRepricing200Positions)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
