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

bool SameArg(const stuPlanArg& a, const stuPlanArg& b) {
  return a.slot == b.slot && (a.slot >= 0 || std::memcmp(&a.number, &b.number, sizeof a.number) == 0);
}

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
  steps.push_back(s);
  return s.result;
}

namespace {

bool IsRecurrence(const stuPlanStep& s) {
  return s.op == PlanOp::kSeries && series::RecurrenceOf(s.func->series) != nullptr;
}

// Whether step j may run beside step i (i < j): everything j reads is ready by
// the time i runs, or is what i writes.
bool ReadyAt(const std::vector<stuPlanStep>& steps, size_t i, size_t j, const std::vector<size_t>& producer) {
  for (const stuPlanArg& a : steps[j].args)
    if (a.slot >= 0 && a.slot != steps[i].result && producer[a.slot] >= i) return false;
  return true;
}

}  // namespace

void stuPlan::Fuse() {
  std::vector<size_t> producer(slots, 0);
  for (size_t k = 0; k < steps.size(); ++k) {
    if (steps[k].result >= 0) producer[steps[k].result] = k;
    if (steps[k].result2 >= 0) producer[steps[k].result2] = k;
  }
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
      for (size_t k = 0; k < steps.size(); ++k) {
        if (steps[k].result >= 0) producer[steps[k].result] = k;
        if (steps[k].result2 >= 0) producer[steps[k].result2] = k;
      }
      break;
    }
  }
}

namespace {

stuValue ValueOf(const stuPlanArg& a, float* const* at) {
  return a.slot >= 0 ? stuValue{kTypeSeries, 0, at[a.slot], nullptr} : NumberValue(a.number);
}

void Inputs(const stuPlanArg (&args)[3], float* const* at, const float* (&in)[3]) {
  for (int k = 0; k < 3; ++k) in[k] = args[k].slot >= 0 ? at[args[k].slot] : &args[k].number;
}

void RunColumn(const stuPlanStep& s, int n, float** at) {
  if (Bars().count >= n) {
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
  const size_t need = stride * static_cast<size_t>(plan.slots);
  if (arenaSize < need) {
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
        series::Recurrence q = series::RecurrenceOf(s.func2->series)(at[s.result2], in2, n);
        series::Advance2(p, q);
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
