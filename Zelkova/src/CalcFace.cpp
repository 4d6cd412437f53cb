/*
 * Selects stored formulas and runs them over bars, keeping compiled plans so that a repeated run
 * need not compile again. CalcBars passes the bars to the bar table, looks for a plan that still
 * matches, and otherwise checks and compiles the formula. It then runs the plan and adopts the
 * resulting lines and parameters, which Line and PeriodsPar read afterwards. A failed selection
 * leaves an error text in some cases and just a 0 in others, such as an unknown name.
 */
#include "CalcFace.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "BarTable.h"
#include "FormulaStore.h"
#include "GbkText.h"

namespace zelkova {

CCalcFace::~CCalcFace() { CQTParBase::Reset(); }

CCalcFace& Calculator() {
  static CCalcFace calc;
  return calc;
}

std::recursive_mutex& LibraryLock() {
  static std::recursive_mutex lock;
  return lock;
}

void CCalcFace::SetLastErr(const char* utf8) { SetErrorText(Gbk(utf8)); }

int CCalcFace::SelectFormular(int kind, const char* name) {
  // Counted before anything can fail, so copies of an earlier run's lines are outdated even when
  // the selection fails.
  ++runNumber;
  current = nullptr;
  if (kind < 0 || kind >= kFormulaKindCount || FormulaCount(kind) == 0 || !name) return 0;
  current = ShareFormula(kind, name);
  if (!current) return 0;
  if (!Prepare(current.get())) {
    SetLastErr("公式输入有问题,可能是公式没有内容!");
    return 0;
  }
  if (!Check()) {
    SetLastErr("公式编写有错,可能是与其他公式冲突,请察看公式,检查错误!");
    return 0;
  }
  return 1;
}

namespace {

// How many compiled formulas the calculator keeps: a chart shows a handful.
constexpr size_t kPlansKept = 16;

// A plan stores the parameter text and the body joined in one string, so the total length is
// compared first and then each half at its offset.
bool SameText(const stuFormula& f, const std::string& text) {
  size_t params = strnlen(f.paramText, sizeof f.paramText);
  const char* body = f.body.c_str();
  size_t bodyLength = std::strlen(body);
  return text.size() == params + bodyLength && text.compare(0, params, f.paramText, params) == 0 &&
         text.compare(params, bodyLength, body, bodyLength) == 0;
}

bool SameValue(const stuValue& a, const stuValue& b) {
  // Numbers are compared bit by bit: identical NaNs count as equal, which == would deny, and 0 and
  // -0 count as different, which costs no more than another compile.
  return a.type == b.type && std::memcmp(&a.number, &b.number, sizeof a.number) == 0 && a.series == b.series &&
         a.text == b.text && a.slot == b.slot;
}

void StoreCounts(int (&counts)[5]) {
  for (int k = 0; k < kFormulaKindCount; ++k) counts[k] = FormulaCount(k);
}

}  // namespace

// The store's generation and counts are compared before any text. The first source is the formula
// itself; the others are looked up again by kind and name, because an edit to a called formula
// changes the result as well.
bool CCalcFace::Matches(const stuPlan& plan, const stuFormula& f) const {
  if (plan.storeGeneration != StoreGeneration()) return false;
  int counts[5];
  StoreCounts(counts);
  if (std::memcmp(counts, plan.storeCounts, sizeof counts) != 0) return false;
  const stuPlanSource& top = plan.sources.front();
  if (top.kind != f.kind || top.name != f.name || !SameText(f, top.text)) return false;
  const auto& overrides = Overrides();
  const auto& set = OverridesSet();
  if (overrides.size() != plan.overrides.size() || set != plan.overrideSet) return false;
  for (size_t i = 0; i < overrides.size(); ++i)
    if (set[i] && !SameValue(overrides[i], plan.overrides[i])) return false;
  for (size_t i = 1; i < plan.sources.size(); ++i) {
    const stuFormula* callee = FindFormula(plan.sources[i].kind, plan.sources[i].name.c_str());
    if (!callee || !SameText(*callee, plan.sources[i].text)) return false;
  }
  return true;
}

const stuPlan* CCalcFace::CachedPlan(int kind, const char* name) {
  if (kind < 0 || kind >= kFormulaKindCount || !name) return nullptr;
  std::shared_ptr<stuFormula> f = ShareFormula(kind, name);
  if (!f) return nullptr;
  // The search starts at the most recently used plan. A hit moves to the back: with A, B, C, D a
  // hit on B leaves A, C, D, B, so A is still the first to be dropped. Only the owning pointers
  // move, so the plans keep their addresses.
  for (size_t i = plans_.size(); i-- > 0;) {
    if (!Matches(*plans_[i], *f)) continue;
    std::rotate(plans_.begin() + static_cast<std::ptrdiff_t>(i), plans_.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                plans_.end());
    current = f;
    return plans_.back().get();
  }
  return nullptr;
}

const stuPlan* CCalcFace::Compile() {
  auto plan = std::make_unique<stuPlan>();
  plan->overrides = Overrides();
  plan->overrideSet = OverridesSet();
  plan->storeGeneration = StoreGeneration();
  StoreCounts(plan->storeCounts);
  // A plan that cannot be recorded is freed on return, so plans_ holds none that failed.
  if (!Prepare(current.get()) || !Record(*plan)) return nullptr;
  plan->Adopt(OutVars(), RegPars());
  plan->Fuse();
  if (plans_.size() >= kPlansKept) plans_.erase(plans_.begin());
  plans_.push_back(std::move(plan));
  return plans_.back().get();
}

int CCalcFace::CalcBars(int kind, const char* name, const SHistoryUnit* bars, int count) {
  // Without bars the call merely selects the formula and leaves the bar table alone; with a count
  // below 1 it empties the table first.
  if (!bars) return SelectFormular(kind, name);
  if (!dataIO) {
    SetLastErr("取数据的回调函数指针为空,无法取得数据,不能计算!");
    return 0;
  }
  SetBars(bars, count);
  if (count < 1) return SelectFormular(kind, name);
  const stuPlan* plan = CachedPlan(kind, name);
  if (!plan) {
    if (!SelectFormular(kind, name)) return 0;
    plan = Compile();
    if (!plan) {
      SetLastErr("公式计算出错,请重新编译公式,检查错误!");
      return 0;
    }
  }
  // A kept plan skips SelectFormular and its count, so the run has to be counted here.
  ++runNumber;
  RunPlan(*plan, count, arena_, arenaSize_, lines_);
  AdoptRun(current.get(), count, lines_, plan->regPars);
  return 1;
}

void CCalcFace::ResetIt() {
  ++runNumber;
  Reset();
}

float* CCalcFace::Line(int i) {
  if (!current) return nullptr;
  const auto& lines = OutVars();
  if (current->kind == kKindTrading && i >= kSignalEnterLong && i <= kSignalExitShort) i -= kSignalEnterLong;
  if (i < 0 || i >= 20 || i >= static_cast<int>(lines.size())) return nullptr;
  return lines[i].value.series;
}

float (&CCalcFace::PeriodsPar(int i))[12] {
  // Static, so that the reference handed out when there is no period table outlives the call.
  static float defaults[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  if (!current || !current->periods || i < 0) return defaults;
  int slot = i > 7 ? 7 : i;
  float(&values)[12] = current->periods->values[slot];
  const auto& pars = RegPars();
  // An empty first value marks a slot that has not been filled; its 12 periods then take the
  // parameter's fallback. Index 9 is clamped to slot 7.
  if (IsEmpty(values[0]) && slot < static_cast<int>(pars.size())) FillFloats(values, 12, pars[slot].fallback);
  return values;
}

}  // namespace zelkova
