// Compile time of indicator texts, and the cost per bar of a whole calculation
// (as the chart calls it: the exported Calc up to 32,767 bars, the internal entry
// beyond) for common indicators, beside the run of the compiled plan alone and
// beside a plain hand-written loop of the same indicator in double precision,
// the floor any formula engine is measured against.
// The ns_per_bar counter is the time of one calculation divided by its bars.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "CalcFace.h"
#include "FormulaStore.h"
#include "zelkova/FormulaFace.h"

namespace {

// The name is the key FindFormula looks up; the benchmark macros at the end pass the same text, so
// a rename must be made in both places.
struct Indicator {
  const char* name;
  const char* params;
  const char* body;
};

const Indicator kIndicators[] = {
    {"MA", "", "M:MA(C,20);"},
    {"EMA", "", "E:EMA(C,20);"},
    {"HHV", "", "X:HHV(H,20);"},
    {"HHV100", "", "X:HHV(H,100);"},
    {"STD", "", "S:STD(C,20);"},
    {"MACD", "SHORT:^P(2,200,12,1);LONG:^P(2,200,26,1);MID:^P(2,200,9,1);",
     "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);DEA:EMA(DIF,MID);MACD:(DIF-DEA)*2,COLORSTICK;"},
    {"KDJ", "N:^P(1,100,9,1);M1:^P(2,40,3,1);M2:^P(2,40,3,1);",
     "RSV:=(CLOSE-LLV(LOW,N))/(HHV(HIGH,N)-LLV(LOW,N))*100;K:SMA(RSV,M1,1);D:SMA(K,M2,1);J:3*K-2*D;"},
    {"BOLL", "N:^P(5,300,20,1);", "BOLL:MA(CLOSE,N);UB:BOLL+2*STD(CLOSE,N);LB:BOLL-2*STD(CLOSE,N);"},
};

// Supplies no data: the indicators here work on the bars passed to the calculation.
long NoData(SCodeInfo, DATA_TYPE, void*, short) { return 0; }

// The static's initialiser runs once per process, so benchmarks may call this freely without
// adding the formulas twice.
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

// A repeatable random walk. The seed and start price are reset on each rebuild, so the first 1000
// bars are the same whatever length was asked for. The result may be longer than n, so callers
// pass n along; a later call for more bars rebuilds the vector and can invalidate earlier
// pointers.
const std::vector<SHistoryUnit>& Bars(int n) {
  static std::vector<SHistoryUnit> bars;
  if (static_cast<int>(bars.size()) < n) {
    bars.clear();
    uint32_t s = 1;
    float close = 100;
    for (int i = 0; i < n; ++i) {
      s = s * 1103515245u + 12345u;
      // A step lies between -1.00 and +0.99. The first s is 1103527590, whose upper part 16838
      // leaves 38 modulo 200, so the close moves by -0.62 to 99.38.
      close += static_cast<float>((s >> 16) % 200) / 100.0f - 1.0f;
      // The steps average -0.005, so over a long series the walk would sink below zero without
      // this floor.
      if (close < 10) close = 10;
      bars.push_back(SHistoryUnit{i, close - 0.3f, close + 0.8f, close - 0.9f, close, 1000u + (s >> 22), s >> 4});
    }
  }
  return bars;
}

// The look-up stays outside the loop and one parser is reused, so a pass measures Prepare and
// Check alone.
void BM_Compile(benchmark::State& state, const char* name) {
  SetUpStore();
  zelkova::CQTPar_NoPrint parser;
  zelkova::stuFormula* f = zelkova::FindFormula(0, name);
  for (auto _ : state) {
    bool ok = parser.Prepare(f) && parser.Check();
    benchmark::DoNotOptimize(ok);
  }
}

// The two flags turn n into elapsed time divided by bars times iterations. The value is in
// seconds: 1000 bars in 2 microseconds give 2e-9, printed with a nano suffix.
void PerBar(benchmark::State& state, int n) {
  state.counters["ns_per_bar"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Calc(benchmark::State& state, const char* name) {
  SetUpStore();
  const int n = static_cast<int>(state.range(0));
  const SHistoryUnit* bars = Bars(n).data();
  CFormulaFace face;
  face.RegisterDataIO(NoData);
  zelkova::CCalcFace& calc = zelkova::Calculator();
  for (auto _ : state) {
    // The exported Calc for counts it accepts; the internal entry beyond 32,767.
    int ok = n <= 32767 ? face.Calc(0, name, bars, static_cast<short>(n)) : calc.CalcBars(0, name, bars, n);
    if (!ok) state.SkipWithError("calculation failed");
    benchmark::DoNotOptimize(face[0]);
  }
  PerBar(state, n);
}

// The compiled plan's run alone: what Calc costs beyond it is the look-up of
// the plan and the hand-over of its lines.
void BM_PlanRun(benchmark::State& state, const char* name) {
  // Prepare, Record, Adopt and Fuse run once, in this order, before timing; the loop repeats just
  // SetBars and RunPlan.
  SetUpStore();
  const int n = static_cast<int>(state.range(0));
  const SHistoryUnit* bars = Bars(n).data();
  zelkova::CQTPar_NoPrint parser;
  zelkova::stuPlan plan;
  if (!parser.Prepare(zelkova::FindFormula(0, name)) || !parser.Record(plan)) {
    state.SkipWithError("compile failed");
    return;
  }
  plan.Adopt(parser.OutVars(), parser.RegPars());
  plan.Fuse();
  // The arena, its size and the lines live outside the loop, so their storage can carry over from
  // one pass to the next.
  std::unique_ptr<float[]> arena;
  size_t arenaSize = 0;
  std::vector<zelkova::stuOutVar> lines;
  for (auto _ : state) {
    zelkova::SetBars(bars, n);
    zelkova::RunPlan(plan, n, arena, arenaSize, lines);
    benchmark::DoNotOptimize(lines[0].value.series);
  }
  PerBar(state, n);
}

// --- the floor: plain loops over the bars, double precision -------------------

std::vector<double>& Out(int k, int n) {
  // Buffers shared by the floor loops, one per output line, k from 0 to 3. Once grown they are
  // reused, which keeps allocation out of most passes.
  static std::vector<double> out[4];
  out[k].resize(n);
  return out[k];
}

// A running sum, so the cost per bar does not depend on the window. At bar 20 the close of bar 0
// leaves, keeping bars 1 to 20; the first 19 results are partial sums over 20.
void FloorMA(const SHistoryUnit* b, int n) {
  std::vector<double>& r = Out(0, n);
  double s = 0;
  for (int i = 0; i < n; ++i) {
    s += b[i].close;
    if (i >= 20) s -= b[i - 20].close;
    r[i] = s / 20;
  }
}

void FloorEMA(const SHistoryUnit* b, int n) {
  std::vector<double>& r = Out(0, n);
  // The weight 2/(N+1) for N = 20. The average starts at the first close, so n must be at least 1.
  const double k = 2.0 / 21;
  double e = b[0].close;
  for (int i = 0; i < n; ++i) r[i] = e = (b[i].close - e) * k + e;
}

void FloorHHV100(const SHistoryUnit* b, int n) {
  // The usual monotonic queue of candidates.
  std::vector<double>& r = Out(0, n);
  static std::vector<int> q;
  // Each bar is queued once, so the tail cannot pass n.
  q.resize(n);
  int head = 0, tail = 0;
  for (int i = 0; i < n; ++i) {
    while (tail > head && b[q[tail - 1]].high <= b[i].high) --tail;
    q[tail++] = i;
    // One check is enough, as at most one candidate expires per bar: at bar 100 index 0 drops out,
    // leaving the window 1 to 100.
    if (q[head] <= i - 100) ++head;
    r[i] = b[q[head]].high;
  }
}

void FloorMACD(const SHistoryUnit* b, int n) {
  std::vector<double>& dif = Out(0, n);
  std::vector<double>& dea = Out(1, n);
  std::vector<double>& macd = Out(2, n);
  // The weights of periods 12, 26 and 9, the defaults in the MACD formula's parameters.
  const double k1 = 2.0 / 13, k2 = 2.0 / 27, k3 = 2.0 / 10;
  double e1 = b[0].close, e2 = b[0].close, d = 0;
  for (int i = 0; i < n; ++i) {
    e1 = (b[i].close - e1) * k1 + e1;
    e2 = (b[i].close - e2) * k2 + e2;
    dif[i] = e1 - e2;
    // Stores the new average in d as well, which the next line and the next bar both read.
    dea[i] = d = (dif[i] - d) * k3 + d;
    macd[i] = (dif[i] - d) * 2;
  }
}

void FloorKDJ(const SHistoryUnit* b, int n) {
  std::vector<double>& k = Out(0, n);
  std::vector<double>& d = Out(1, n);
  std::vector<double>& j = Out(2, n);
  double kv = 50, dv = 50;
  for (int i = 0; i < n; ++i) {
    double lo = b[i].low, hi = b[i].high;
    // Bars i-8 to i-1 together with bar i make the nine of N; near the start the window is cut at
    // bar 0.
    for (int t = std::max(0, i - 8); t < i; ++t) {
      lo = std::min<double>(lo, b[t].low);
      hi = std::max<double>(hi, b[t].high);
    }
    // A flat window would divide by zero, so it counts as 0.
    double rsv = hi > lo ? (b[i].close - lo) / (hi - lo) * 100 : 0;
    // The new value weighs one third. With rsv 80 and both averages at 50, K becomes 60, D 53.33
    // and J 73.33.
    k[i] = kv = (rsv + 2 * kv) / 3;
    d[i] = dv = (kv + 2 * dv) / 3;
    j[i] = 3 * kv - 2 * dv;
  }
}

// The floor functions return nothing, so the first output buffer is handed to DoNotOptimize to
// keep their stores alive.
void BM_Floor(benchmark::State& state, void (*floor)(const SHistoryUnit*, int)) {
  const int n = static_cast<int>(state.range(0));
  const SHistoryUnit* bars = Bars(n).data();
  for (auto _ : state) {
    floor(bars, n);
    benchmark::DoNotOptimize(Out(0, n).data());
  }
  PerBar(state, n);
}

}  // namespace

BENCHMARK_CAPTURE(BM_Compile, MACD, "MACD");
BENCHMARK_CAPTURE(BM_Compile, KDJ, "KDJ");

// NAME becomes both the benchmark's label and, as a string, the formula looked up. The plan run
// stops at 32767 bars, the last count the exported Calc takes as a short.
#define ZELKOVA_CALC_BENCH(NAME)                                                                            \
  BENCHMARK_CAPTURE(BM_Calc, NAME, #NAME)->Arg(1000)->Arg(32767)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond); \
  BENCHMARK_CAPTURE(BM_PlanRun, NAME, #NAME)->Arg(1000)->Arg(32767)->Unit(benchmark::kMicrosecond);
// Pastes NAME onto Floor, so it compiles only for indicators with such a function; HHV, STD and
// BOLL have none and appear below without a floor.
#define ZELKOVA_FLOOR_BENCH(NAME) \
  BENCHMARK_CAPTURE(BM_Floor, NAME, Floor##NAME)->Arg(1000)->Arg(32767)->Arg(100000)->Unit(benchmark::kMicrosecond);
ZELKOVA_CALC_BENCH(MA)
ZELKOVA_FLOOR_BENCH(MA)
ZELKOVA_CALC_BENCH(EMA)
ZELKOVA_FLOOR_BENCH(EMA)
ZELKOVA_CALC_BENCH(HHV)
ZELKOVA_CALC_BENCH(HHV100)
ZELKOVA_FLOOR_BENCH(HHV100)
ZELKOVA_CALC_BENCH(STD)
ZELKOVA_CALC_BENCH(MACD)
ZELKOVA_FLOOR_BENCH(MACD)
ZELKOVA_CALC_BENCH(KDJ)
ZELKOVA_FLOOR_BENCH(KDJ)
ZELKOVA_CALC_BENCH(BOLL)
