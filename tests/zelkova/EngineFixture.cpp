/*
 * Puts formulas into the shared store, runs them over small bar sets and copies the results into
 * an Outcome of plain strings and vectors. RunText and CheckText each replace the "scratch"
 * formula of the wanted kind, reset a static parser of their own, call Prepare and then Run or
 * Check. Collect copies names, styles and values out of the parser before the next call can reuse
 * it.
 */
#include "EngineFixture.h"

#include <cmath>
#include <cstring>

#include "BarTable.h"
#include "GbkTestUtil.h"

namespace ztest {

using namespace zelkova;

// Destroys the stored formulas, so pointers from earlier AddFormula calls dangle afterwards.
void ClearStore() {
  for (int k = 0; k < kFormulaKindCount; ++k) {
    KindLists(k).formulas.clear();
    KindLists(k).groups.clear();
    KindLists(k).periods.clear();
  }
}

stuFormula* AddFormula(int kind, const char* name, const std::string& body, const std::string& params) {
  auto f = std::make_unique<stuFormula>();
  f->kind = static_cast<int16_t>(kind);
  CopyField(f->name, sizeof f->name, name);
  CopyField(f->paramText, sizeof f->paramText, G(params.c_str()).c_str());
  f->body = G(body.c_str());
  // Taken before the move; the record lives on the heap, so the pointer survives growth of the
  // list.
  stuFormula* p = f.get();
  KindLists(kind).formulas.push_back(std::move(f));
  return p;
}

std::vector<SHistoryUnit> BarsFromCloses(const std::vector<float>& closes) {
  std::vector<SHistoryUnit> bars;
  for (float c : closes) bars.push_back(SHistoryUnit{0, c - 0.5f, c + 1, c - 1, c, 100, 12345});
  return bars;
}

namespace {

Outcome Collect(CQTParBase& p, bool ok) {
  Outcome o;
  o.ok = ok;
  o.error = U(p.ErrorText());
  for (const stuOutVar& v : p.OutVars()) {
    o.names.push_back(v.name ? v.name : "");
    o.styles.push_back(static_cast<int>(v.property));
    std::vector<float> line;
    // A line without values, as after a check, gives an empty vector, so size() must be looked at
    // before indexing.
    if (v.value.series) line.assign(v.value.series, v.value.series + p.BarCount());
    o.lines.push_back(line);
  }
  return o;
}

stuFormula* Scratch(int kind, const std::string& body, const std::string& params) {
  auto& list = KindLists(kind).formulas;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (std::strcmp((*it)->name, "scratch") == 0) {
      // erase invalidates the iterator, so the loop must stop here.
      list.erase(it);
      break;
    }
  return AddFormula(kind, "scratch", body, params);
}

}  // namespace

Outcome RunText(const std::string& body, const std::vector<SHistoryUnit>& bars, int kind, const std::string& params) {
  stuFormula* f = Scratch(kind, body, params);
  SetBars(bars.data(), static_cast<int>(bars.size()));
  static CQTPar_NoPrint parser;
  parser.Reset();
  // A failed Prepare skips Run, and the error text collected is then the one left by Prepare.
  bool ok = parser.Prepare(f) && parser.Run(static_cast<int>(bars.size()));
  return Collect(parser, ok);
}

Outcome CheckText(const std::string& body, int kind, const std::string& params) {
  stuFormula* f = Scratch(kind, body, params);
  static CQTPar_NoPrint parser;
  parser.Reset();
  bool ok = parser.Prepare(f) && parser.Check();
  return Collect(parser, ok);
}

float E() { return EmptyValue(); }

bool Same(float a, float b, float tolerance) {
  if (IsEmpty(a) || IsEmpty(b)) return IsEmpty(a) && IsEmpty(b);
  // Also accepts equal infinities, whose difference would be NaN and fail the test below.
  if (a == b) return true;
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  // Relative above 1 and absolute below it: for b = 200 the default 1e-5 allows a gap of 0.002.
  return std::fabs(a - b) <= tolerance * std::max(1.0f, std::fabs(b));
}

}  // namespace ztest
