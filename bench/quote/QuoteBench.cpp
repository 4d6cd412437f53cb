// Decoding the quote link's bulk packets: a 1000-row list page, plain and
// compressed, and a 500-entry real-time packet, built by the simulated
// exchange. Bytes per second count the uncompressed body.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "exchange_sim/SlQuoteEngine.h"
#include "session/quote/QuoteReaders.h"

namespace {

exsim::SlQuoteEngine& Engine() {
  static exsim::ExchangeSim sim{exsim::Scenario{}};
  static exsim::SlQuoteEngine engine{sim, *exsim::ParseSlQuoteMarket("[issue]\ngenerate = 1000 B\n", nullptr)};
  return engine;
}

void Decode(benchmark::State& state, const std::string& packet, int64_t plainBytes) {
  const QuoteBytes bytes(reinterpret_cast<const uint8_t*>(packet.data()), packet.size());
  for (auto _ : state) {
    auto read = ReadQuotePacket(bytes);
    if (!read) state.SkipWithError("packet did not read");
    benchmark::DoNotOptimize(read);
  }
  state.SetBytesProcessed(state.iterations() * plainBytes);
}

void BM_ListPage1000(benchmark::State& state) {
  Decode(state, Engine().ListPage(1, 1000, false), 8 + 218 * 1000);
}
void BM_ListPage1000Compressed(benchmark::State& state) {
  Decode(state, Engine().ListPage(1, 1000, true), 8 + 218 * 1000);
}
void BM_RealTime500(benchmark::State& state) {
  std::vector<std::string> codes;
  for (const auto& g : Engine().Market().goods)
    if (codes.size() < 500) codes.push_back(g.code);
  Decode(state, Engine().QuoteRecords('m', codes), 218 * 500);
}

BENCHMARK(BM_ListPage1000)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ListPage1000Compressed)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_RealTime500)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
