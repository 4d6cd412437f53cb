// The process-wide calculator behind every CFormulaFace, and the lock that
// serialises every call into the library.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "Parser.h"
#include "zelkova/FormulaFace.h"

namespace zelkova {

class CCalcFace : public CQTPar_NoPrint {
 public:
  ~CCalcFace() override;

  int SelectFormular(int kind, const char* name);
  // Calc without the 16-bit limit on the number of bars.
  int CalcBars(int kind, const char* name, const SHistoryUnit* bars, int count);
  void ResetIt();
  float* Line(int i);
  float (&PeriodsPar(int i))[12];
  const char* LastErr() const { return ErrorText(); }
  void SetLastErr(const char* utf8);

  PDataIO dataIO = nullptr;
  // The selected formula; its share keeps it and its period table alive when a
  // reload replaces the store's records.
  std::shared_ptr<stuFormula> current;
  // Counts the runs, so that copies of a run's lines are made once per run.
  uint64_t runNumber = 0;

 private:
  // The plan compiled for the formula with the present overrides, when one is
  // kept and nothing it was compiled from has changed; selects the formula then.
  const stuPlan* CachedPlan(int kind, const char* name);
  bool Matches(const stuPlan& plan, const stuFormula& f) const;
  const stuPlan* Compile();

  std::vector<std::unique_ptr<stuPlan>> plans_;  // the most recently used last
  std::unique_ptr<float[]> arena_;               // the arrays of the last run
  size_t arenaSize_ = 0;
  std::vector<stuOutVar> lines_;
};

CCalcFace& Calculator();

// Every exported member holds this lock for its duration; the library's dialogs
// take it too before they touch the store or the calculator.
std::recursive_mutex& LibraryLock();

}  // namespace zelkova
