// Compile time of indicator texts, and the cost per bar of a whole calculation
// (select, check and run, as the chart calls it) for common indicators.
// The ns_per_bar counter is the time of one calculation divided by its bars.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "CalcFace.h"
#include "FormulaStore.h"
#include "zelkova/FormulaFace.h"

namespace {

struct Indicator {
  const char* name;
  const char* params;
  const char* body;
};

const Indicator kIndicators[] = {
    {"MA", "", "M:MA(C,20);"},
    {"EMA", "", "E:EMA(C,20);"},
    {"HHV", "", "X:HHV(H,20);"},
    {"STD", "", "S:STD(C,20);"},
    {"MACD", "SHORT:^P(2,200,12,1);LONG:^P(2,200,26,1);MID:^P(2,200,9,1);",
     "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);DEA:EMA(DIF,MID);MACD:(DIF-DEA)*2,COLORSTICK;"},
    {"KDJ", "N:^P(1,100,9,1);M1:^P(2,40,3,1);M2:^P(2,40,3,1);",
     "RSV:=(CLOSE-LLV(LOW,N))/(HHV(HIGH,N)-LLV(LOW,N))*100;K:SMA(RSV,M1,1);D:SMA(K,M2,1);J:3*K-2*D;"},
    {"BOLL", "N:^P(5,300,20,1);", "BOLL:MA(CLOSE,N);UB:BOLL+2*STD(CLOSE,N);LB:BOLL-2*STD(CLOSE,N);"},
};

long NoData(SCodeInfo, DATA_TYPE, void*, short) { return 0; }

void SetUpStore() {
  static bool done = [] {
    for (const Indicator& i : kIndicators) {
      auto f = std::make_unique<zelkova::stuFormula>();
      zelkova::CopyField(f->name, sizeof f->name, i.name);
      zelkova::CopyField(f->paramText, sizeof f->paramText, i.params);
      f->body = i.body;
      zelkova::KindLists(0).formulas.push_back(std::move(f));
    }
    return true;
  }();
  (void)done;
}

const std::vector<SHistoryUnit>& Bars(int n) {
  static std::vector<SHistoryUnit> bars;
  if (static_cast<int>(bars.size()) < n) {
    bars.clear();
    uint32_t s = 1;
    float close = 100;
    for (int i = 0; i < n; ++i) {
      s = s * 1103515245u + 12345u;
      close += static_cast<float>((s >> 16) % 200) / 100.0f - 1.0f;
      if (close < 10) close = 10;
      bars.push_back(SHistoryUnit{i, close - 0.3f, close + 0.8f, close - 0.9f, close, 1000u + (s >> 22), s >> 4});
    }
  }
  return bars;
}

void BM_Compile(benchmark::State& state, const char* name) {
  SetUpStore();
  zelkova::CQTPar_NoPrint parser;
  zelkova::stuFormula* f = zelkova::FindFormula(0, name);
  for (auto _ : state) {
    bool ok = parser.Prepare(f) && parser.Check();
    benchmark::DoNotOptimize(ok);
  }
}

void BM_Calc(benchmark::State& state, const char* name) {
  SetUpStore();
  const int n = static_cast<int>(state.range(0));
  const SHistoryUnit* bars = Bars(n).data();
  zelkova::CCalcFace& calc = zelkova::Calculator();
  calc.dataIO = NoData;
  for (auto _ : state) {
    // The exported Calc for counts it accepts; the internal entry beyond 32,767.
    int ok = calc.CalcBars(0, name, bars, n);
    if (!ok) state.SkipWithError("calculation failed");
    benchmark::DoNotOptimize(calc.Line(0));
  }
  state.counters["ns_per_bar"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK_CAPTURE(BM_Compile, MACD, "MACD");
BENCHMARK_CAPTURE(BM_Compile, KDJ, "KDJ");

#define ZELKOVA_CALC_BENCH(NAME) \
  BENCHMARK_CAPTURE(BM_Calc, NAME, #NAME)->Arg(1000)->Arg(10000)->Arg(32767)->Arg(1000000)->Unit(benchmark::kMicrosecond);
ZELKOVA_CALC_BENCH(MA)
ZELKOVA_CALC_BENCH(EMA)
ZELKOVA_CALC_BENCH(HHV)
ZELKOVA_CALC_BENCH(STD)
ZELKOVA_CALC_BENCH(MACD)
ZELKOVA_CALC_BENCH(KDJ)
ZELKOVA_CALC_BENCH(BOLL)
