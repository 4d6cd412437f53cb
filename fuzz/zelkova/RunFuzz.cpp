// A formula text compiled and run over 64 bars, twice: both runs must agree bit
// for bit with each other and with the parser's one-pass run, and none may crash
// or hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BarTable.h"
#include "CalcFace.h"
#include "FormulaStore.h"
#include "zelkova/FormulaFace.h"

namespace {

long NoData(SCodeInfo, DATA_TYPE, void*, short) { return 0; }

// Appends at the end of the kind's list; the clean-up after each input relies on this when it pops
// the last entry.
void Add(int kind, const char* name, const char* params, const char* body) {
  auto f = std::make_unique<zelkova::stuFormula>();
  f->kind = static_cast<int16_t>(kind);
  zelkova::CopyField(f->name, sizeof f->name, name);
  zelkova::CopyField(f->paramText, sizeof f->paramText, params);
  f->body = body;
  zelkova::KindLists(kind).formulas.push_back(std::move(f));
}

// A fixed seed gives the same bars in every process, so a failing input can be replayed. Each step
// moves the close by -1.00 to +0.99: the first draw gives 36, a step of -0.64, and a close of
// about 19.36.
std::vector<SHistoryUnit> Bars() {
  std::vector<SHistoryUnit> bars;
  uint32_t s = 12345;
  float close = 20;
  for (int i = 0; i < 64; ++i) {
    s = s * 1103515245u + 12345u;
    close += static_cast<float>((s >> 16) % 200) / 100.0f - 1.0f;
    bars.push_back(SHistoryUnit{i, close - 0.2f, close + 0.5f, close - 0.6f, close, 1000u + (s >> 20), s});
  }
  return bars;
}

// Copies the lines out, since the next Calc may reuse the face's buffers. Holding the floats as
// raw bits makes equal NaNs compare equal and tells -0 from +0. A missing line stays all zeros.
std::vector<std::vector<uint32_t>> Lines(CFormulaFace& face, int count) {
  std::vector<std::vector<uint32_t>> out;
  for (int i = 0; i < face.GetOutVarSize() && i < 20; ++i) {
    std::vector<uint32_t> line(count);
    if (const float* v = face[i]) std::memcpy(line.data(), v, sizeof(float) * count);
    out.push_back(line);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<SHistoryUnit> bars = [] {
    zelkova::SetDefaultFormulas(zelkova::KindLists(0));  // no store files: the same store on every run
    Add(0, "MACD", "SHORT:^P(2,200,12,1);LONG:^P(2,200,26,1);MID:^P(2,200,9,1);",
        "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);DEA:EMA(DIF,MID);MACD:(DIF-DEA)*2,COLORSTICK;");
    Add(0, "KDJ", "N:^P(1,100,9,1);M1:^P(2,40,3,1);",
        "RSV:=(C-LLV(L,N))/(HHV(H,N)-LLV(L,N))*100;K:SMA(RSV,M1,1);D:SMA(K,3,1);J:3*K-2*D;");
    // LOOPA and LOOPB refer to each other, so a text that uses either one leads into a cycle that
    // has to end.
    Add(0, "LOOPA", "", "X:LOOPB+1;");
    Add(0, "LOOPB", "", "X:LOOPA;");
    Add(4, "TWICE", "S:^T(2);", "RETURN:S*2;");
    Add(2, "SYS", "", "ENTERLONG:CROSS(C,MA(C,5));EXITLONG:CROSS(MA(C,5),C);");
    return Bars();
  }();
  std::string text(reinterpret_cast<const char*>(data), size);
  auto& list = zelkova::KindLists(0).formulas;
  Add(0, "FUZZ", "", text.c_str());
  // The byte that picks the kind is also the first character of the formula: "A" (65) runs as kind
  // 2, "B" (66) as kind 0. FUZZ is in the kind 0 list either way.
  int kind = size > 0 && (data[0] & 1) ? 2 : 0;
  if (kind == 2) Add(2, "FUZZ", "", text.c_str());
  CFormulaFace face;
  face.RegisterDataIO(NoData);
  face.SetRegParFloat(0, 7);
  int first = face.Calc(static_cast<short>(kind), "FUZZ", bars.data(), 64);
  auto a = Lines(face, 64);
  int second = face.Calc(static_cast<short>(kind), "FUZZ", bars.data(), 64);
  auto b = Lines(face, 64);
  if (first != second || a != b) std::abort();
  // The calculator ran a compiled plan, the second time from its cache; the
  // one-pass run is what it must reproduce.
  static zelkova::CQTPar_NoPrint direct;
  direct.Reset();
  // Must match the 7 given to the face for parameter 0, or the two results could differ for a
  // valid formula.
  direct.SetOverride(0, zelkova::NumberValue(7));
  zelkova::SetBars(bars.data(), 64);
  zelkova::stuFormula* f = zelkova::FindFormula(kind, "FUZZ");
  // Check and Run each get their own Prepare, and the chain stops at the first step that fails.
  const bool ok = direct.Prepare(f) && direct.Check() && direct.Prepare(f) && direct.Run(64);
  if (ok != (first == 1)) std::abort();
  if (ok) {
    const auto& lines = direct.OutVars();
    if (lines.size() != static_cast<size_t>(face.GetOutVarSize())) std::abort();
    // Lines holds at most 20 entries, so only those are compared; the size check above keeps the
    // index within the direct run's lines.
    for (size_t i = 0; i < a.size(); ++i)
      if (std::memcmp(a[i].data(), lines[i].value.series, sizeof(float) * 64) != 0) std::abort();
  }
  // The face is reset while its formula is still in the list. FUZZ is then popped, so the next
  // input's lookup by name cannot meet an old one.
  face.ResetIt();
  list.pop_back();
  if (kind == 2) zelkova::KindLists(2).formulas.pop_back();
  return 0;
}
