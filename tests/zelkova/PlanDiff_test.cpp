// The calculator runs compiled plans; the parser's one-pass run is the reference.
// Every shipped indicator and a table of texts go through both, and every value
// must agree bit for bit. The routines whose arithmetic was reshaped for speed
// are checked against their first, plain form, kept here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "CalcFace.h"
#include "EngineFixture.h"
#include "FuncTable.h"
#include "GbkTestUtil.h"

using namespace ztest;
using namespace zelkova;

namespace {

// Runs each formula through Direct, which drives the parser, and through Planned, which drives the
// calculator, then lets ExpectSame compare the two Results that Collect copied out. Values are
// compared as bit patterns, because == would call two NaNs different and 0.0 and -0.0 equal. The
// second half calls library routines by name through Library and holds them against the functions
// in plain, on inputs chosen to expose rounding. Formulas sit in a shared store, so the PlanDiff
// fixture clears it around each test, and formulas must be added before they are run.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// Delivers nothing and reports 0. Planned installs it as the calculator's data callback and passes
// the bars directly to CalcBars.
long NoData(SCodeInfo, DATA_TYPE, void*, short) { return 0; }

// A random walk with flat stretches (so guarded divisions meet a zero divisor),
// a jump, and bars where open, high, low and close coincide.
std::vector<SHistoryUnit> Walk(int n, uint32_t seed) {
  // The fixed seed makes the same n and seed give the same bars, which lets both paths be fed
  // alike.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> step(-1.0f, 1.0f);
  std::vector<SHistoryUnit> bars;
  float close = 50;
  for (int i = 0; i < n; ++i) {
    // Out of each 200 bars, 40 are flat: bar 120 gives 120/40 = 3 and 3%5 = 3, and so on through
    // bar 159. The next stretch starts at bar 320.
    bool flat = (i / 40) % 5 == 3;
    // The floor of 1 keeps the price positive however far the walk drifts down.
    if (!flat) close = std::max(1.0f, close + step(rng));
    if (i == n / 2) close *= 3;
    // With a spread of 0, open, high, low and close are equal and H-L is exactly zero.
    float spread = flat ? 0.0f : std::fabs(step(rng));
    // The fields are index, open, high, low, close, volume and amount. A braced list is evaluated
    // left to right, so the order of the random draws is fixed.
    bars.push_back(SHistoryUnit{i, close - spread / 2, close + spread, close - spread, close,
                                flat ? 0u : static_cast<uint32_t>(rng() % 5000), static_cast<uint32_t>(rng())});
  }
  return bars;
}

// Owns copies of names, styles and values, so a later run of the shared parser or calculator
// cannot change a result already collected.
struct Result {
  bool ok = false;
  std::string error;
  std::vector<std::string> names;
  std::vector<int> styles;
  std::vector<std::vector<uint32_t>> lines;  // bit patterns; empty when the line has no array
};

// Copies the outcome of a run, reading count values from each line that has an array. The result
// gets one entry in names, styles and lines per output line, so the three share an index.
Result Collect(bool ok, const char* error, const std::vector<stuOutVar>& lines, int count) {
  Result r;
  r.ok = ok;
  r.error = error;
  for (const stuOutVar& v : lines) {
    r.names.push_back(v.name ? v.name : "");
    r.styles.push_back(static_cast<int>(v.property));
    std::vector<uint32_t> bits;
    if (v.value.series)
      for (int i = 0; i < count; ++i) bits.push_back(Bits(v.value.series[i]));
    r.lines.push_back(bits);
  }
  return r;
}

// The reference: select and check, then the one-pass run, as the calculator did.
Result Direct(int kind, const char* name, const std::vector<SHistoryUnit>& bars, const std::vector<float>& overrides) {
  // The parser is static and outlives the call, so it is reset before this call's overrides are
  // set.
  static CQTPar_NoPrint parser;
  parser.Reset();
  for (size_t i = 0; i < overrides.size(); ++i) parser.SetOverride(static_cast<int>(i), NumberValue(overrides[i]));
  SetBars(bars.data(), static_cast<int>(bars.size()));
  stuFormula* f = FindFormula(kind, name);
  // Check goes through the formula, so Prepare selects it again before Run. The && chain stops at
  // the first step that fails, and Collect then picks up the error and the lines as that step left
  // them.
  bool ok = parser.Prepare(f) && parser.Check() && parser.Prepare(f) && parser.Run(static_cast<int>(bars.size()));
  return Collect(ok, parser.ErrorText(), parser.OutVars(), static_cast<int>(bars.size()));
}

// Mirrors Direct on the calculator: reset first, then overrides by parameter position, then the
// run. The order matters, since the overrides have to be in place when CalcBars is called.
Result Planned(int kind, const char* name, const std::vector<SHistoryUnit>& bars, const std::vector<float>& overrides) {
  CCalcFace& calc = Calculator();
  calc.dataIO = NoData;
  calc.ResetIt();
  for (size_t i = 0; i < overrides.size(); ++i) calc.SetOverride(static_cast<int>(i), NumberValue(overrides[i]));
  // CalcBars signals success with 1; other results count as failure.
  bool ok = calc.CalcBars(kind, name, bars.data(), static_cast<int>(bars.size())) == 1;
  return Collect(ok, calc.LastErr(), calc.OutVars(), static_cast<int>(bars.size()));
}

// Compares in order of dependence: success, names, then values. An ASSERT that fails leaves only
// this function, so the caller goes on with its next comparison.
void ExpectSame(const Result& want, const Result& got, const std::string& what) {
  ASSERT_EQ(want.ok, got.ok) << what << ": " << U(want.error.c_str()) << " / " << U(got.error.c_str());
  // Two failed runs count as equal here, and neither their messages nor their lines are compared.
  // Tests that care about failures have to look further themselves.
  if (!want.ok) return;
  EXPECT_EQ(want.error, got.error) << what;
  // Stops on a mismatch because the loop below indexes both results by k. Equal name lists mean
  // equally many lines.
  ASSERT_EQ(want.names, got.names) << what;
  EXPECT_EQ(want.styles, got.styles) << what;
  for (size_t k = 0; k < want.lines.size(); ++k) {
    // A line without an array has size 0, so this also catches a line that has values on one path
    // only.
    ASSERT_EQ(want.lines[k].size(), got.lines[k].size()) << what << " line " << want.names[k];
    for (size_t i = 0; i < want.lines[k].size(); ++i)
      ASSERT_EQ(want.lines[k][i], got.lines[k][i]) << what << " line " << want.names[k] << " bar " << i;
  }
}

// Both paths, twice through the calculator: the second run comes from its cache.
void Compare(int kind, const char* name, const std::vector<float>& overrides = {}) {
  // One and seven bars are shorter than many of the windows used. 250 bars include one flat
  // stretch, and 1500 include several.
  for (int n : {1, 7, 250, 1500}) {
    auto bars = Walk(n, 17u + static_cast<uint32_t>(n));
    Result want = Direct(kind, name, bars, overrides);
    std::string what = std::string(name) + " over " + std::to_string(n) + " bars";
    ExpectSame(want, Planned(kind, name, bars, overrides), what);
    ExpectSame(want, Planned(kind, name, bars, overrides), what + ", again");
  }
}

struct Shipped {
  std::string name, params, body;
};

// The indicators as the packing tool reads them from the content file.
std::vector<Shipped> ShippedIndicators() {
  // The root comes from the environment, and without the variable the path is taken relative to
  // the working directory.
  const char* root = std::getenv("KORVANE_SOURCE_DIR");
  std::ifstream in(std::string(root ? root : ".") + "/Zelkova/content/ZBFormu.txt");
  std::vector<Shipped> list;
  std::string line, block;
  // Points at the field that collects lines at the moment, or is null between sections, where
  // lines are ignored.
  std::string* into = nullptr;
  while (std::getline(in, line)) {
    // getline splits at the line feed only, so a file with CR LF endings leaves a carriage return
    // that would spoil the comparisons below.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("formula: ", 0) == 0) {
      // The prefix "formula: " is nine characters long, so the name starts at index 9.
      list.push_back(Shipped{line.substr(9), "", ""});
      // Besides ending the previous section, this drops a pointer into the list, whose elements
      // may just have moved when push_back grew it.
      into = nullptr;
    } else if (line == "params:" && !list.empty()) {
      into = &list.back().params;
    } else if (line == "body:" && !list.empty()) {
      into = &list.back().body;
    } else if (line == "end") {
      into = nullptr;
    } else if (into) {
      // The break goes before a line, not after it, so lines A and B become A CR LF B with no
      // break at the end. Blank lines at the start of a section vanish, because the field is still
      // empty.
      if (!into->empty()) *into += "\r\n";
      *into += line;
    }
  }
  // If the file could not be opened the list is empty, and it is up to the caller to notice.
  return list;
}

// Clears the formula store on both sides of a test, so neither earlier tests nor later ones share
// its formulas.
class PlanDiff : public ::testing::Test {
 protected:
  void SetUp() override { ClearStore(); }
  void TearDown() override { ClearStore(); }
};

}  // namespace

TEST_F(PlanDiff, EveryShippedIndicator) {
  auto shipped = ShippedIndicators();
  // Without this lower bound a missing content file would let the test pass having compared
  // nothing.
  ASSERT_GE(shipped.size(), 10u);
  // All formulas are stored before the first comparison, so one that calls another finds it
  // whatever their order in the file.
  for (const Shipped& s : shipped) AddFormula(0, s.name.c_str(), s.body, s.params);
  for (const Shipped& s : shipped) {
    SCOPED_TRACE(s.name);
    Compare(0, s.name.c_str());
    // The same formula again with its first parameters replaced, so that the plan cannot rely on
    // default values.
    Compare(0, s.name.c_str(), {3, 7, 2});
  }
}

TEST_F(PlanDiff, TableOfTexts) {
  // These four are called by texts in the table. In ^P the third number is the default, so F2
  // starts with N = 5 and M = 7.
  AddFormula(0, "F2", "A:N;B:M;", "N:^P(1,100,5,1);M:^P(1,100,7,1);");
  AddFormula(0, "Ser", "Y:S*2;", "S:^T(2);");
  AddFormula(4, "Twice", "RETURN:C*2;");
  AddFormula(0, "Mac", "DIF:EMA(CLOSE,SH)-EMA(CLOSE,LG);DEA:EMA(DIF,MD);",
             "SH:^P(2,200,12,1);LG:^P(2,200,26,1);MD:^P(2,200,9,1);");
  const char* const texts[] = {
      // operators over every pairing of number and series, and empties flowing through
      "A:C+1;B:2*C;C1:C-O;D:C/(H-L);E1:C%3;F1:-C;G:-(2);H1:7;",
      "A:C>O;B:C>=O;C1:C<O;D:C<=O;E1:C=O;F1:C!=O;G:C>O AND V>0;H1:C>O OR V>0;J:C>O && V>0;K:C>O || V>0;",
      "A:IF(C>O,C,O);B:IFN(C>O,1,O);C1:IF(1,C,0);D:IF(0,C,5);E1:IF(C>REF(C,1),H,L);",
      "A:REF(C,3)-C;B:REF(C,0);C1:REF(C,100000);D:MA(REF(C,2),4);",
      // every routine, numbers where numbers go, series where series go
      "A:MA(C,5);B:EMA(C,9);C1:EXPMA(C,9);D:SMA(C,9,2);E1:MEMA(C,6);F1:EXPMEMA(C,6);G:DMA(C,0.3);H1:DMA(C,V/10000);",
      "A:HHV(H,10);B:LLV(L,10);C1:HHVBARS(H,10);D:LLVBARS(L,10);E1:HHV(H,0);F1:LLV(C,1);G:HHV(C/(H-L),5);",
      "A:COUNT(C>O,10);B:SUM(V,5);C1:SUM(V,0);D:BARSCOUNT(C);E1:BARSLAST(C>O);F1:BARSSINCE(C>O);G:BACKSET(C>REF(C,1),3);",
      "A:CROSS(MA(C,5),MA(C,10));B:SUMBARS(V,20000);C1:AVEDEV(C,10);D:STD(C,10);E1:CROSS(C,50);",
      "A:SQRT(C);B:ABS(C-50);C1:POW(C,0.5);D:MOD(C,3);E1:FMOD(C,0);F1:MAX(C,O);G:MIN(2,C);H1:LOG(C-50);J:SQRT(4);",
      "A:ADVANCE;B:DATE;C1:MA(5,3);D:EMA(C,0);E1:SMA(C,2,3);F1:EMA(C,1.5);",
      // two recurrences the plan may run side by side, dependent or not
      "K:SMA(C,9,1);D:SMA(K,3,1);J:3*K-2*D;",
      "E1:EMA(C,12);E2:EMA(O,26);E3:EXPMA(C,5);E4:SMA(E3,4,1);",
      "P:EMA(C,5);Q:EXPMA(O,9);D:Q-P;T:SMA(D,4,1);U:P+Q;W:EMA(U,3);",
      "X:=MA(C,5);A:X;B:X;C1:EMA(X,3)+EMA(X,3);",
      // parameters, calls of formulas, their lines, a series into a ^T parameter
      "A:F2;B:F2(1);C1:F2.B(1);D:F2.b(1,2);E1:Ser(C);F1:Ser;G:function.Twice;H1:F2+F2(2);",
      "A:Mac.DEA;B:Mac(5,10,3);C1:Mac.DIF(C);",
      "A:MA(C,N);B:P;",
  };
  // One entry for each text, at the same index; only the last text has parameters of its own.
  const char* params[] = {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "N:^P(1,100,4,1);P:^T(1);"};
  static_assert(std::size(texts) == std::size(params));
  for (size_t i = 0; i < std::size(texts); ++i) {
    SCOPED_TRACE(texts[i]);
    AddFormula(0, ("T" + std::to_string(i)).c_str(), texts[i], params[i]);
    // Compare is content when both paths fail alike, so this first makes sure that the text runs
    // at all. The message shows the reference parser's error, which helps to tell a bad text from
    // a bad plan.
    EXPECT_TRUE(Planned(0, ("T" + std::to_string(i)).c_str(), Walk(50, 1), {}).ok) << U(Direct(0, ("T" + std::to_string(i)).c_str(), Walk(50, 1), {}).error.c_str());
    Compare(0, ("T" + std::to_string(i)).c_str());
  }
  Compare(0, "T17", {9});
  // A formula of kind 2, whose lines are trading signals, goes through the same comparison.
  AddFormula(2, "Sys", "ENTERLONG:CROSS(C,MA(C,5));EXITSHORT:C<O;");
  Compare(2, "Sys");
}

TEST_F(PlanDiff, FailuresLeaveTheSameState) {
  // Three ways to fail: an unknown name after a good line, a text that assigns but outputs
  // nothing, and a call of a formula that is itself broken.
  AddFormula(0, "Bad", "A:C;B:ZZ;");
  AddFormula(0, "NoLines", "X:=C;");
  AddFormula(0, "Caller", "A:C;B:Bad;");
  auto bars = Walk(30, 3);
  for (const char* name : {"Bad", "NoLines", "Caller"}) {
    // ExpectSame would return as soon as both runs had failed, so the names and the missing arrays
    // are compared by hand here.
    Result want = Direct(0, name, bars, {});
    Result got = Planned(0, name, bars, {});
    EXPECT_FALSE(got.ok) << name;
    // The calculator reports a failed check in its own words; the lines it had are the check's.
    EXPECT_EQ(got.names, want.names) << name;
    for (const auto& line : got.lines) EXPECT_TRUE(line.empty()) << name;
  }
}

TEST_F(PlanDiff, EditsReachTheNextRun) {
  // The returned pointers are kept so that the body can be edited in place, without going through
  // AddFormula again.
  stuFormula* f = AddFormula(0, "Ed", "A:MA(C,2);");
  stuFormula* g = AddFormula(0, "Callee", "R:C*2;");
  AddFormula(0, "Calls", "A:Callee+1;");
  auto bars = Walk(20, 5);
  // Takes the bits of the last of the 20 bars on the first line. at() throws when a run gave no
  // line or no values, which fails the test instead of reading past the end.
  auto first = [&](const char* name) { return Planned(0, name, bars, {}).lines.at(0).at(19); };
  uint32_t before = first("Ed");
  f->body = "A:MA(C,3);";
  // Inequality shows that the old plan was not reused; the comparison with Direct on the next line
  // shows that the new value is also the right one.
  EXPECT_NE(first("Ed"), before);
  EXPECT_EQ(first("Ed"), Direct(0, "Ed", bars, {}).lines[0][19]);
  uint32_t calls = first("Calls");
  // Only the called formula changes while the text of Calls stays as it was, so looking at a
  // formula's own body is not enough to decide that its plan is current.
  g->body = "R:C*3;";
  EXPECT_NE(first("Calls"), calls);
  EXPECT_EQ(first("Calls"), Direct(0, "Calls", bars, {}).lines[0][19]);
  // A formula added under a name the text used for a variable changes what the text means.
  AddFormula(0, "Lone", "X:=C;A:X;");
  EXPECT_TRUE(Planned(0, "Lone", bars, {}).ok);
  AddFormula(0, "X", "A:1;");
  // Once X is a stored formula the name no longer scans as a variable. The reference decides
  // whether the text still runs, and the calculator has to agree.
  EXPECT_EQ(Planned(0, "Lone", bars, {}).ok, Direct(0, "Lone", bars, {}).ok);
  // Overrides are part of what a plan was compiled with.
  EXPECT_NE(Planned(0, "Ed", bars, {}).lines[0][19], 0u);
  AddFormula(0, "P", "A:N;", "N:^P(1,100,4,1);");
  EXPECT_EQ(Planned(0, "P", bars, {6}).lines[0][0], Bits(6));
  EXPECT_EQ(Planned(0, "P", bars, {8}).lines[0][0], Bits(8));
  // After runs with 6 and 8, a run without overrides must return to the default of 4, so no
  // earlier override may linger.
  EXPECT_EQ(Planned(0, "P", bars, {}).lines[0][0], Bits(4));
}

// --- the routines reshaped for speed, against their plain form ---------------

namespace plain {

int Count16(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 32767.0f) return 32767;
  if (v <= -32768.0f) return -32768;
  return static_cast<int16_t>(v);
}
// Index of the first bar after the leading empties, where the routines below start. If it reaches
// n there is nothing to compute.
int First(const float* x, int n) { return LeadingEqual(x, n, EmptyValue()); }
// Rounds a double result to float once. Where this rounding happens decides the last bit, so it
// must not be moved or merged with another step.
float F(double v) { return static_cast<float>(v); }
// On a tie the newer bar wins, so over 5, 5 the second is the highest. A NaN held as the best
// gives way to whatever comes next, while a NaN arriving later fails >= and does not displace a
// number.
bool Higher(float x, float cur) { return x >= cur || std::isnan(cur); }
// Same rules on ties and NaN as Higher, for the lowest value.
bool Lower(float x, float cur) { return x <= cur || std::isnan(cur); }

// Each bar is (2*x + (N-1)*previous) / (N+1), worked in double and rounded once. The caller must
// have filled r[from - 1]. With N = 3, a previous 1 and x = 2 it gives (4 + 2) / 4 = 1.5.
void Exp(float* r, const float* x, int n, int from, int N) {
  for (int i = from; i < n; ++i) r[i] = F((2.0 * x[i] + static_cast<double>(N - 1) * r[i - 1]) / (N + 1));
}

void MA(float* r, const float* x, int N, int n) {
  int first = First(x, n);
  // Too few bars leave r untouched, so it keeps the empties the caller put there. The other
  // routines refuse in the same way.
  if (N < 1 || first + N > n) return;
  // The running sum is a float, and its rounding error carries on from bar to bar as part of the
  // expected result. A NaN that enters the sum stays in it to the end.
  float s = 0;
  for (int i = first; i < first + N; ++i) s = s + x[i];
  r[first + N - 1] = F(static_cast<double>(s) / N);
  for (int i = first + N; i < n; ++i) {
    // The difference is taken before it is added; adding x[i] and then subtracting x[i - N] would
    // round differently.
    s = s + (x[i] - x[i - N]);
    r[i] = F(static_cast<double>(s) / N);
  }
}

void EMA(float* r, const float* x, float fN, int n) {
  int first = First(x, n);
  // N is a float here. Written as negated conditions, the tests also reject a NaN, and the length
  // is compared before the fraction is cut: 1.5 needs two bars but then smooths with N = 1.
  if (!(fN >= 1.0f) || !(static_cast<float>(first) + fN <= static_cast<float>(n))) return;
  r[first] = x[first];
  Exp(r, x, n, first + 1, static_cast<int>(fN));
}

// The recurrence and seed of EMA, with N already an integer.
void EXPMA(float* r, const float* x, int N, int n) {
  int first = First(x, n);
  if (N < 1 || first + N > n) return;
  r[first] = x[first];
  Exp(r, x, n, first + 1, N);
}

// Weighs the new value M/N and the previous result (N-M)/N. One bar that is not empty is enough to
// start, but M must be less than N. With N = 3 and M = 1, closes 3, 6, 9 give 3, 4 and 17/3.
void SMA(float* r, const float* x, int N, int M, int n) {
  int first = First(x, n);
  if (N < 1 || M >= N || first >= n) return;
  r[first] = x[first];
  for (int i = first + 1; i < n; ++i)
    r[i] = F((static_cast<double>(M) * x[i] + static_cast<double>(N - M) * r[i - 1]) / N);
}

// Seeds MEMA and EXPMEMA with the average of their first w values, stored at the last of those
// bars. The caller must have made sure that first + w does not exceed n.
void Mean(float* r, const float* x, int first, int w) {
  float s = 0;
  for (int i = first; i < first + w; ++i) s = s + x[i];
  r[first + w - 1] = F(static_cast<double>(s) / w);
}

void MEMA(float* r, const float* x, int N, int n) {
  int first = First(x, n);
  // Needs one bar more than N, unlike EXPMEMA: five bars with N = 5 give nothing at all.
  if (N < 1 || first + N >= n) return;
  Mean(r, x, first, N);
  for (int i = first + N; i < n; ++i) r[i] = F((static_cast<double>(r[i - 1]) * (N - 1) + x[i]) / N);
}

void EXPMEMA(float* r, const float* x, int N, int n) {
  int first = First(x, n);
  // Exactly N bars are enough here and yield the seed alone. With N = 2, closes 1, 2, 3 give 1.5
  // on the second bar and (6 + 1.5) / 3 = 2.5 on the third.
  if (N < 1 || first + N > n) return;
  Mean(r, x, first, N);
  Exp(r, x, n, first + N, N);
}

template <bool (*Better)(float, float), bool kBars>
void Extreme(float* r, const float* x, int w, int n) {
  // A window below 1 means the whole series, and from here on it is treated exactly like a window
  // of n.
  if (w < 1) w = n;
  int first = First(x, n);
  if (first >= n) return;
  int p = first;
  // p is the bar of the current extreme. The result is either its value or how many bars ago it
  // was.
  auto write = [&](int i) { r[i] = kBars ? static_cast<float>(i - p) : x[p]; };
  // Over the whole series the extreme grows from the start without waiting for a full window. The
  // first bar itself gets no result, since the loop starts one later.
  if (w == n) {
    for (int i = first + 1; i < n; ++i) {
      if (Better(x[i], x[p])) p = i;
      write(i);
    }
    return;
  }
  if (w > n) return;
  // The first full window ends at first + w - 1, but the first bar stays empty even when w is 1,
  // hence the maximum.
  int from = std::max(first + w - 1, first + 1);
  // Warm-up moves p without writing, so p is already right when the first window is full.
  for (int i = first + 1; i < from && i < n; ++i)
    if (Better(x[i], x[p])) p = i;
  for (int i = from; i < n; ++i) {
    // While the extreme is inside the window only the new bar can beat it. With w = 3, p = 0 and i
    // = 3 the distance is 3, so bar 0 has dropped out and bars 1 to 3 are searched again.
    if (i - p < w) {
      if (Better(x[i], x[p])) p = i;
    } else {
      p = i - w + 1;
      for (int j = p + 1; j <= i; ++j)
        if (Better(x[j], x[p])) p = j;
    }
    write(i);
  }
}

void STD(float* r, const float* x, int N, int n) {
  int first = First(x, n);
  if (N < 1 || first + N > n) return;
  float s = 0;
  for (int j = first; j < first + N; ++j) s = s + x[j];
  // The mean is carried along as a float and shifted by the rounded change of each step, so it can
  // drift slightly from a freshly computed mean. The library has to reproduce that drift.
  float m = F(static_cast<double>(s) / N);
  for (int i = first + N - 1; i < n; ++i) {
    if (i >= first + N) m = m + F(static_cast<double>(x[i] - x[i - N]) / N);
    // The squares, unlike the mean, are summed anew for each window from its oldest bar to its
    // newest. A different order of terms would change the rounding.
    float acc = 0;
    for (int j = i - N + 1; j <= i; ++j) {
      float d = x[j] - m;
      float sq = d * d;
      acc = acc + sq;
    }
    // Divides by N, not N - 1: for 1, 2, 3 it is sqrt(2/3), about 0.8165.
    r[i] = F(std::sqrt(static_cast<double>(acc) / N));
  }
}

}  // namespace plain

namespace {

// Inputs that probe rounding edges and ties: wide magnitudes, repeated values,
// signed zeros, leading empties, a NaN or an empty value in the middle.
std::vector<std::vector<float>> Inputs() {
  std::mt19937 rng(11);
  std::vector<std::vector<float>> sets;
  for (int k = 0; k < 24; ++k) {
    int n = 1 + static_cast<int>(rng() % 700);
    std::vector<float> x(n);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    // A power of two from 2^-30 to 2^29 moves the magnitude without disturbing the digits of the
    // values.
    float scale = std::ldexp(1.0f, static_cast<int>(rng() % 60) - 30);
    float v = 0;
    for (int i = 0; i < n; ++i) {
      // Every third set holds whole numbers from -4 to 4 before scaling, which makes ties
      // frequent; the others are random walks.
      v = (k % 3 == 0) ? std::round(u(rng) * 4) : v + u(rng);
      x[i] = v * scale;
      // The two zeros compare equal but differ in their sign bit, so a bitwise check reveals which
      // of two tied bars a routine picked.
      if (k % 4 == 1 && i % 7 == 0) x[i] = (i % 14 == 0) ? 0.0f : -0.0f;
    }
    int lead = static_cast<int>(rng() % 5);
    for (int i = 0; i < lead && i < n; ++i) x[i] = EmptyValue();
    if (k % 6 == 5 && n > 10) x[n / 2] = std::nanf("");
    if (k % 6 == 4 && n > 10) x[n / 3] = EmptyValue();
    sets.push_back(x);
  }
  // EMA(X,2) at the second bar is F((2 * 1.5 + 9 * 2^-24) / 3) = F(1 + 3 * 2^-24),
  // exactly half-way between two floats: the product by the reciprocal falls just
  // below it and would round the other way.
  sets.push_back({std::ldexp(9.0f, -24), 1.5f, 1.5f});
  return sets;
}

// The library routine, its result full of a pattern it must overwrite.
std::vector<float> Library(const char* name, const std::vector<float>& x, std::vector<float> numbers) {
  const int n = static_cast<int>(x.size());
  // The plain routines leave skipped bars at the empty value their caller prepared. The library
  // routine has to write those empties itself, or 12345 shows up in the comparison.
  std::vector<float> r(n + 1, 12345.0f);
  while (numbers.size() < 2) numbers.push_back(0);
  // Number arguments are passed as pointers to single floats. The padding to two entries comes
  // first, because growing the vector afterwards could move them.
  const float* args[3] = {x.data(), &numbers[0], &numbers[1]};
  FindFunc(name)->series(r.data(), args, n);
  r.resize(n);
  return r;
}

// Compares bits so that empties match only the same pattern and a zero of the wrong sign is
// caught.
void ExpectBits(const std::vector<float>& want, const std::vector<float>& got, const std::string& what) {
  ASSERT_EQ(want.size(), got.size()) << what;
  for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(Bits(want[i]), Bits(got[i])) << what << " bar " << i;
}

}  // namespace

TEST(ReshapedRoutines, MatchTheirPlainForm) {
  for (const auto& x : Inputs()) {
    const int n = static_cast<int>(x.size());
    auto fresh = [&] { return std::vector<float>(n, EmptyValue()); };
    // Zero must be refused or mean the whole series, and the large values exceed the length of
    // shorter inputs.
    for (int N : {0, 1, 2, 3, 5, 9, 12, 26, 100, 333}) {
      const std::string at = " N=" + std::to_string(N) + " n=" + std::to_string(n);
      auto want = fresh();
      plain::MA(want.data(), x.data(), N, n);
      ExpectBits(want, Library("MA", x, {static_cast<float>(N)}), "MA" + at);
      want = fresh();
      plain::EMA(want.data(), x.data(), static_cast<float>(N), n);
      ExpectBits(want, Library("EMA", x, {static_cast<float>(N)}), "EMA" + at);
      want = fresh();
      plain::EXPMA(want.data(), x.data(), N, n);
      ExpectBits(want, Library("EXPMA", x, {static_cast<float>(N)}), "EXPMA" + at);
      want = fresh();
      plain::MEMA(want.data(), x.data(), N, n);
      ExpectBits(want, Library("MEMA", x, {static_cast<float>(N)}), "MEMA" + at);
      want = fresh();
      plain::EXPMEMA(want.data(), x.data(), N, n);
      ExpectBits(want, Library("EXPMEMA", x, {static_cast<float>(N)}), "EXPMEMA" + at);
      // For small N some of these M are not below N, which covers the case where SMA gives
      // nothing.
      for (int M : {1, 2, 7}) {
        want = fresh();
        plain::SMA(want.data(), x.data(), N, M, n);
        ExpectBits(want, Library("SMA", x, {static_cast<float>(N), static_cast<float>(M)}), "SMA" + at);
      }
      // n and n + 1 sit on either side of the limit: the first takes the whole-series path, the
      // second yields only empties.
      for (int w : {N, n, n + 1}) {
        const std::string win = " w=" + std::to_string(w) + " n=" + std::to_string(n);
        want = fresh();
        plain::Extreme<plain::Higher, false>(want.data(), x.data(), w, n);
        ExpectBits(want, Library("HHV", x, {static_cast<float>(w)}), "HHV" + win);
        want = fresh();
        plain::Extreme<plain::Lower, false>(want.data(), x.data(), w, n);
        ExpectBits(want, Library("LLV", x, {static_cast<float>(w)}), "LLV" + win);
        want = fresh();
        plain::Extreme<plain::Higher, true>(want.data(), x.data(), w, n);
        ExpectBits(want, Library("HHVBARS", x, {static_cast<float>(w)}), "HHVBARS" + win);
        want = fresh();
        plain::Extreme<plain::Lower, true>(want.data(), x.data(), w, n);
        ExpectBits(want, Library("LLVBARS", x, {static_cast<float>(w)}), "LLVBARS" + win);
      }
    }
  }
}

// Two recurrences advanced in one loop give what each gives alone.
TEST(ReshapedRoutines, PairedRecurrencesMatchSingleOnes) {
  auto sets = Inputs();
  for (size_t k = 0; k + 1 < sets.size(); ++k) {
    const auto& x = sets[k];
    // The loop runs over n bars of both inputs, so y must be at least as long as x; otherwise x
    // serves for both.
    const auto& y = sets[k + 1].size() >= x.size() ? sets[k + 1] : x;
    const int n = static_cast<int>(x.size());
    const float nine = 9, three = 3, one = 1, twelve = 12;
    std::vector<float> a(n + 1), b(n + 1);
    // Independent: an EMA of x beside an SMA of y.
    const float* ea[3] = {x.data(), &twelve, nullptr};
    const float* sb[3] = {y.data(), &nine, &one};
    series::Advance2(series::RecurrenceOf(series::EMA)(a.data(), ea, n),
                     series::RecurrenceOf(series::SMA)(b.data(), sb, n));
    a.resize(n);
    b.resize(n);
    ExpectBits(Library("EMA", x, {12}), a, "paired EMA");
    // The paired loop stopped after n bars, so the single run gets y cut to the same length.
    ExpectBits(Library("SMA", std::vector<float>(y.begin(), y.begin() + n), {9, 1}), b, "paired SMA");
    // Dependent: an SMA of the first one's result.
    std::vector<float> k1(n + 1), d1(n + 1);
    const float* sk[3] = {x.data(), &nine, &one};
    const float* sd[3] = {k1.data(), &three, &one};
    // Set up in a statement of its own, because C++ leaves the order of evaluating arguments open
    // and the second recurrence takes k1 as its input. During the run k1 is filled while d1 is
    // computed from it, so the first must be ahead at each bar.
    auto p = series::RecurrenceOf(series::SMA)(k1.data(), sk, n);
    series::Advance2(p, series::RecurrenceOf(series::SMA)(d1.data(), sd, n));
    k1.resize(n);
    d1.resize(n);
    auto k2 = Library("SMA", x, {9, 1});
    ExpectBits(k2, k1, "K");
    ExpectBits(Library("SMA", k2, {3, 1}), d1, "D of K");
  }
}

// The standard deviation sums many windows at once; each must still come out
// as its own sum, term after term, would.
TEST(ReshapedRoutines, StdMatchesItsPlainForm) {
  auto sets = Inputs();
  // Long enough for many blocks of windows side by side and a remainder.
  std::vector<float> walk(5000);
  std::mt19937 rng(23);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  // Starting at 1000 makes the mean large beside the steps, so that rounding in the mean and the
  // differences shows.
  float v = 1000;
  for (float& w : walk) w = v = v + u(rng);
  sets.push_back(walk);
  for (const auto& x : sets) {
    const int n = static_cast<int>(x.size());
    // The values around 32 and around n test both sides of a boundary; n + 1 must give only
    // empties.
    for (int N : {0, 1, 2, 3, 5, 10, 20, 26, 31, 32, 33, 100, 333, n, n + 1}) {
      std::vector<float> want(n, EmptyValue());
      plain::STD(want.data(), x.data(), N, n);
      ExpectBits(want, Library("STD", x, {static_cast<float>(N)}), "STD N=" + std::to_string(N) + " n=" + std::to_string(n));
    }
  }
  // STD runs the widest routine this processor has; every narrower one must sum alike.
  const int n = static_cast<int>(walk.size());
  // These are not the true means of the windows. The routines take whatever value stands at a
  // window's last bar, so arbitrary ones near 1000 will do.
  std::vector<float> mean(walk.size());
  for (float& m : mean) m = 1000 + u(rng);
  for (series::SumSquaresRoutine sums : series::SumSquaresRoutines())
    for (int N : {1, 7, 20, 64})
      for (int i : {N - 1, N + 5, 1000, n - series::kSumWindows}) {
        // One call gives kSumWindows sums, for windows ending at bars i, i + 1 and so on. Starting
        // at N - 1 puts the first window at bar 0, and starting at n - kSumWindows lets the last
        // one end at the final bar.
        float got[series::kSumWindows];
        sums(walk.data(), mean.data(), i, N, got);
        for (int w = 0; w < series::kSumWindows; ++w) {
          float acc = 0;
          // Window w covers the N bars ending at i + w and uses the mean stored at that same bar.
          for (int j = i + w - N + 1; j <= i + w; ++j) {
            float d = walk[j] - mean[i + w];
            float sq = d * d;
            acc = acc + sq;
          }
          ASSERT_EQ(Bits(acc), Bits(got[w])) << "N=" << N << " window " << i + w;
        }
      }
}
