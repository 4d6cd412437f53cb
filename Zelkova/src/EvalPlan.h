// A formula compiled with its parameters into the list of steps its run takes,
// so that the calculator parses it once and afterwards only runs the steps.
// The steps call the same routines the one-pass run calls, in the same order,
// and so produce the same values bit for bit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BarTable.h"
#include "FuncTable.h"
#include "ParseRecords.h"

namespace zelkova {

// An operand: a series array of the plan, or a number when `slot` is negative.
struct stuPlanArg {
  int32_t slot = -1;
  float number = 0;
};

enum class PlanOp : uint8_t {
  kSeries,       // a whole-series routine
  kRecurrences,  // two recurrence routines advanced in one loop (func and func2)
  kPerBar,       // a per-bar routine of one or two arguments
  kColumn,       // a column of the bars, taken from them once per SetBars
  kBinary,
  kConditional,
  kNegate,
  kFill,         // every bar the same number
};

struct stuPlanStep {
  explicit stuPlanStep(PlanOp o) : op(o) {}

  PlanOp op;
  char binary = 0;                      // the operator of kBinary
  BarColumn column = kColumnClose;      // of kColumn
  const stuFuncEntry* func = nullptr;   // the routine's row
  stuPlanArg args[3];
  int32_t result = -1;
  float fill = 0;                       // of kFill
  // The second routine of kRecurrences.
  const stuFuncEntry* func2 = nullptr;
  stuPlanArg args2[3];
  int32_t result2 = -1;
  // When kRecurrences goes on through a sum or difference of the two results
  // (feed, into feedResult) to a third recurrence over it (func3).
  char feed = 0;
  bool feedSwapped = false;  // the second result is the left operand
  int32_t feedResult = -1;
  const stuFuncEntry* func3 = nullptr;
  stuPlanArg args3[3];
  int32_t result3 = -1;
};

// A formula the plan was compiled from, and the text it had then.
struct stuPlanSource {
  int kind;
  std::string name;
  std::string text;
};

struct stuPlan {
  std::vector<stuPlanStep> steps;
  int slots = 0;
  // What a run reports: the output lines (value.slot says which array) and the
  // parameters, with names held by the plan.
  std::vector<stuOutVar> outVars;
  std::vector<stuRegPar> regPars;
  std::vector<std::unique_ptr<char[]>> names;
  // Every formula the plan was compiled from; the first is the one selected.
  std::vector<stuPlanSource> sources;
  // The overrides it was compiled with.
  std::vector<stuValue> overrides;
  std::vector<bool> overrideSet;
  uint64_t storeGeneration = 0;
  int storeCounts[5] = {};

  // Appends a step and returns the array it writes. Every step is a pure function
  // of its operands, so a step the plan already has is not taken twice: its
  // array is returned instead.
  int AddStep(stuPlanStep s);
  // Takes the parse's records over, re-pointing their names at the plan's copies.
  void Adopt(const std::vector<stuOutVar>& lines, const std::vector<stuRegPar>& pars);
  // Pairs recurrences the run may advance together.
  void Fuse();
};

// The text a formula is compiled from: its parameters, then its body.
std::string CompileText(const stuFormula& f);

// Runs a plan over `n` bars (the bars of the table) into arrays of `arena`,
// which grows as needed and is kept for the next run; `lines` receives the
// output records with their arrays.
void RunPlan(const stuPlan& plan, int n, std::unique_ptr<float[]>& arena, size_t& arenaSize,
             std::vector<stuOutVar>& lines);

}  // namespace zelkova
