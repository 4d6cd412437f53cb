// The issue-market store: a search-index lookup over 1000 listed goods, and
// applying a 1000-row compressed list page to a chart that keeps its rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "FakeSlChart.h"
#include "exchange_sim/SlQuoteEngine.h"
#include "session/SlDataStore.h"

namespace {

// Member order matters: engine is built on sim, so sim must come first. The chart is set before
// the market set-up packet is applied, so the store has it from its first packet on.
struct Fixture {
  exsim::ExchangeSim sim{exsim::Scenario{}};
  exsim::SlQuoteEngine engine{sim, *exsim::ParseSlQuoteMarket("[issue]\ngenerate = 1000 B\n", nullptr)};
  CSlDataStore store;
  std::shared_ptr<FakeSlChart> chart = std::make_shared<FakeSlChart>();
  Fixture() {
    store.SetChart(chart);
    Apply(engine.MarketSetup(false));
  }
  void Apply(const std::string& packet) {
    store.OnQuotePacket({reinterpret_cast<const uint8_t*>(packet.data()), packet.size()});
  }
};

// Built on the first call and then shared by the three benchmarks, so whatever one of them applies
// to the store is still there for the next.
Fixture& Shared() {
  static Fixture f;
  return f;
}

void BM_SearchByInitials(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) benchmark::DoNotOptimize(f.store.Search("SP12"));  // 商品12, 商品120..129
}

void BM_SearchByCode(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) benchmark::DoNotOptimize(f.store.Search("b0777"));
}

void BM_ApplyListPage1000(benchmark::State& state) {
  Fixture& f = Shared();
  // The page is built once, outside the loop, so the cost of making and compressing it is not
  // measured.
  const std::string page = f.engine.ListPage(1, 1000, true);
  for (auto _ : state) f.Apply(page);
  state.SetItemsProcessed(state.iterations() * 1000);
}

BENCHMARK(BM_SearchByInitials)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_SearchByCode)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ApplyListPage1000)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
