/*
 * Builds and runs a formula's list of steps. AddStep gives each new step a slot, the number of the
 * array it writes, and Fuse later merges recurrences so that one loop fills several arrays. Steps
 * name their operands by slot, not by position, so a step may be moved or merged as long as each
 * array is written before it is read. RunPlan maps the slots onto one arena, walks the steps in
 * order and points the output lines copied by Adopt at the finished arrays.
 */
#include "EvalPlan.h"

#include <cstring>

#include "FormulaStore.h"
#include "Operators.h"
#include "Parser.h"

namespace zelkova {

std::string CompileText(const stuFormula& f) {
  std::string text(f.paramText, strnlen(f.paramText, sizeof f.paramText));
  text += f.body.c_str();  // a body is a C text: it ends at its first NUL
  return text;
}

// The parse's series pointers are not carried over; RunPlan sets a line's series again from its
// slot. Each line name gets its own heap array, so the pointers stay good while names grows.
void stuPlan::Adopt(const std::vector<stuOutVar>& lines, const std::vector<stuRegPar>& pars) {
  outVars = lines;
  for (stuOutVar& line : outVars) {
    line.value.series = nullptr;
    if (!line.name) continue;
    size_t size = std::strlen(line.name) + 1;
    names.push_back(std::make_unique<char[]>(size));
    std::memcpy(names.back().get(), line.name, size);
    line.name = names.back().get();
  }
  regPars = pars;
  for (stuRegPar& par : regPars) {
    par.current.series = nullptr;
    par.current.text = nullptr;
  }
}

namespace {

// Numbers are compared by their bits: 0.0 and -0.0 count as different, while a NaN matches an
// identical NaN, which == would refuse.
bool SameArg(const stuPlanArg& a, const stuPlanArg& b) {
  return a.slot == b.slot && (a.slot >= 0 || std::memcmp(&a.number, &b.number, sizeof a.number) == 0);
}

// Leaves out result, which is what the search is for, and the fields of the second and third
// routines, which Fuse fills in.
bool SameStep(const stuPlanStep& a, const stuPlanStep& b) {
  if (a.op != b.op || a.binary != b.binary || a.column != b.column || a.func != b.func) return false;
  if (a.op == PlanOp::kFill && std::memcmp(&a.fill, &b.fill, sizeof a.fill) != 0) return false;
  for (int k = 0; k < 3; ++k)
    if (!SameArg(a.args[k], b.args[k])) return false;
  return true;
}

}  // namespace

int stuPlan::AddStep(stuPlanStep s) {
  for (const stuPlanStep& earlier : steps)
    if (SameStep(earlier, s)) return earlier.result;
  s.result = slots++;
  if (s.op == PlanOp::kColumn) {
    // Columns need nothing: they go first, so that what reads them may pair up.
    auto at = steps.begin();
    while (at != steps.end() && at->op == PlanOp::kColumn) ++at;
    // Shifting the later steps changes no operand, since slots keep their numbers: a column taken
    // as slot 2 after column 0 and series 1 gives the order 0, 2, 1.
    steps.insert(at, s);
  } else {
    steps.push_back(s);
  }
  return s.result;
}

namespace {

bool IsRecurrence(const stuPlanStep& s) {
  return s.op == PlanOp::kSeries && series::RecurrenceOf(s.func->series) != nullptr;
}

// Whether step j may run beside step i (i < j): everything j reads is ready by
// the time i runs, or is what i writes.
bool ReadyAt(const std::vector<stuPlanStep>& steps, size_t i, size_t j, const std::vector<size_t>& producer) {
  // With i at 2, an operand written by step 3 refuses the pair, since that array is still unfilled
  // when step 2 runs.
  for (const stuPlanArg& a : steps[j].args)
    if (a.slot >= 0 && a.slot != steps[i].result && producer[a.slot] >= i) return false;
  return true;
}

}  // namespace

namespace {

// A merged step is entered for each array it writes. Erasing a step shifts the positions after it,
// so the table must be rebuilt before the next ReadyAt.
void Producers(const std::vector<stuPlanStep>& steps, std::vector<size_t>& producer) {
  for (size_t k = 0; k < steps.size(); ++k)
    for (int32_t r : {steps[k].result, steps[k].result2, steps[k].feedResult, steps[k].result3})
      if (r >= 0) producer[r] = k;
}

// The step after i that takes the sum or difference of step i's two results.
size_t FeedOf(const std::vector<stuPlanStep>& steps, size_t i) {
  const stuPlanStep& s = steps[i];
  for (size_t k = i + 1; k < steps.size(); ++k) {
    const stuPlanStep& b = steps[k];
    if (b.op != PlanOp::kBinary || (b.binary != '+' && b.binary != '-')) continue;
    const int32_t x = b.args[0].slot, y = b.args[1].slot;
    if ((x == s.result && y == s.result2) || (x == s.result2 && y == s.result)) return k;
  }
  return steps.size();
}

// Takes into step i the feed k and a recurrence over the feed's result.
void FuseThird(std::vector<stuPlanStep>& steps, size_t i, std::vector<size_t>& producer) {
  const size_t k = FeedOf(steps, i);
  if (k >= steps.size()) return;
  const int32_t fed = steps[k].result;
  for (size_t m = k + 1; m < steps.size(); ++m) {
    const stuPlanStep& t = steps[m];
    if (!IsRecurrence(t) || t.args[0].slot != fed) continue;
    bool ready = true;
    for (int a = 1; a < 3; ++a)
      if (t.args[a].slot >= 0 && producer[t.args[a].slot] >= i) ready = false;
    if (!ready) return;
    stuPlanStep& s = steps[i];
    s.feed = steps[k].binary;
    // Subtraction needs its order kept: with results 3 and 4, the step 4 - 3 makes this true and 3
    // - 4 makes it false.
    s.feedSwapped = steps[k].args[0].slot == s.result2;
    s.feedResult = fed;
    s.func3 = t.func;
    std::memcpy(s.args3, t.args, sizeof s.args3);
    s.result3 = t.result;
    // m lies after k, so it goes first; erasing k first would shift m by one.
    steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(m));
    steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(k));
    Producers(steps, producer);
    return;
  }
}

}  // namespace

// For each recurrence, takes the first later one that is ready and moves its work up to step i;
// its readers come later still, so they are unaffected. Recurrences A and B, then A - B and a
// recurrence over that, can shrink from four steps to one.
void stuPlan::Fuse() {
  std::vector<size_t> producer(slots, 0);
  Producers(steps, producer);
  for (size_t i = 0; i < steps.size(); ++i) {
    if (!IsRecurrence(steps[i])) continue;
    for (size_t j = i + 1; j < steps.size(); ++j) {
      if (!IsRecurrence(steps[j]) || !ReadyAt(steps, i, j, producer)) continue;
      stuPlanStep& s = steps[i];
      s.op = PlanOp::kRecurrences;
      s.func2 = steps[j].func;
      std::memcpy(s.args2, steps[j].args, sizeof s.args2);
      s.result2 = steps[j].result;
      steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(j));
      Producers(steps, producer);
      FuseThird(steps, i, producer);
      break;
    }
  }
}

namespace {

stuValue ValueOf(const stuPlanArg& a, float* const* at) {
  return a.slot >= 0 ? stuValue{kTypeSeries, 0, at[a.slot], nullptr} : NumberValue(a.number);
}

// A number is passed as the address of the step's own field, so the step must outlive the loop
// that reads it. An argument left at its default arrives as a pointer to 0, not as null.
void Inputs(const stuPlanArg (&args)[3], float* const* at, const float* (&in)[3]) {
  for (int k = 0; k < 3; ++k) in[k] = args[k].slot >= 0 ? at[args[k].slot] : &args[k].number;
}

void RunColumn(const stuPlanStep& s, int n, float** at) {
  if (Bars().count >= n) {
    // Points the slot at the table's own column instead of copying it. Later steps may only read
    // it, which holds because one step alone writes each slot.
    at[s.result] = const_cast<float*>(Column(s.column));
    return;
  }
  s.func->series(at[s.result], nullptr, n);
}

}  // namespace

void RunPlan(const stuPlan& plan, int n, std::unique_ptr<float[]>& arena, size_t& arenaSize,
             std::vector<stuOutVar>& lines) {
  // Arrays one cache line apart, one float longer than the bars as a run's are.
  const size_t stride = (static_cast<size_t>(n) + 1 + 15) & ~static_cast<size_t>(15);
  // For 100 bars the stride is 112 floats: 116 rounded down to a multiple of 16. Five slots then
  // need 560.
  const size_t need = stride * static_cast<size_t>(plan.slots);
  if (arenaSize < need) {
    // Growing drops the old contents, so lines from an earlier run lose their arrays here. The new
    // memory is not cleared.
    arena = std::make_unique_for_overwrite<float[]>(need);
    arenaSize = need;
  }
  static thread_local std::vector<float*> at;
  at.resize(plan.slots);
  for (int k = 0; k < plan.slots; ++k) at[k] = arena.get() + stride * static_cast<size_t>(k);
  for (const stuPlanStep& s : plan.steps) {
    float* r = s.result >= 0 ? at[s.result] : nullptr;
    switch (s.op) {
      case PlanOp::kSeries: {
        const float* in[3];
        Inputs(s.args, at.data(), in);
        s.func->series(r, in, n);
        break;
      }
      case PlanOp::kRecurrences: {
        const float* in[3];
        const float* in2[3];
        Inputs(s.args, at.data(), in);
        series::Recurrence p = series::RecurrenceOf(s.func->series)(r, in, n);
        Inputs(s.args2, at.data(), in2);
        // in2 may include the array p is filling, as ReadyAt allows it, so p has to stay ahead of
        // q at each bar.
        series::Recurrence q = series::RecurrenceOf(s.func2->series)(at[s.result2], in2, n);
        if (!s.func3) {
          series::Advance2(p, q);
          break;
        }
        const float* in3[3];
        Inputs(s.args3, at.data(), in3);
        series::AdvanceChain(p, q, s.feed, s.feedSwapped, at[s.feedResult], series::RecurrenceOf(s.func3->series),
                             at[s.result3], in3, n);
        break;
      }
      case PlanOp::kPerBar:
        PerBar(*s.func, r, stuOperand{s.args[0].slot >= 0 ? at[s.args[0].slot] : nullptr, s.args[0].number},
               stuOperand{s.args[1].slot >= 0 ? at[s.args[1].slot] : nullptr, s.args[1].number}, n);
        break;
      case PlanOp::kColumn:
        RunColumn(s, n, at.data());
        break;
      case PlanOp::kBinary:
        if (!BinarySeries(s.binary, r, ValueOf(s.args[0], at.data()), ValueOf(s.args[1], at.data()), n))
          FillFloats(r, n, EmptyValue());
        break;
      case PlanOp::kConditional:
        // The condition must be a slot, since it is indexed directly; the two choices may be
        // numbers.
        ConditionalSeries(r, at[s.args[0].slot], ValueOf(s.args[1], at.data()), ValueOf(s.args[2], at.data()), n);
        break;
      case PlanOp::kNegate:
        NegateSeries(r, at[s.args[0].slot], n);
        break;
      case PlanOp::kFill:
        FillFloats(r, n, s.fill);
        break;
    }
  }
  lines = plan.outVars;
  for (stuOutVar& line : lines)
    if (line.value.slot >= 0) line.value.series = at[line.value.slot];
}

}  // namespace zelkova
