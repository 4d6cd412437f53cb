#include "CalcFace.h"

#include <strings.h>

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

int CCalcFace::CalcBars(int kind, const char* name, const SHistoryUnit* bars, int count) {
  if (!bars) return SelectFormular(kind, name);
  if (!dataIO) {
    SetLastErr("取数据的回调函数指针为空,无法取得数据,不能计算!");
    return 0;
  }
  SetBars(bars, count);
  if (!SelectFormular(kind, name)) return 0;
  if (count < 1) return 1;
  ++runNumber;
  if (!Prepare(current.get()) || !Run(count)) {
    SetLastErr("公式计算出错,请重新编译公式,检查错误!");
    return 0;
  }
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
  static float defaults[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  if (!current || !current->periods || i < 0) return defaults;
  int slot = i > 7 ? 7 : i;
  float(&values)[12] = current->periods->values[slot];
  const auto& pars = RegPars();
  if (IsEmpty(values[0]) && slot < static_cast<int>(pars.size())) FillFloats(values, 12, pars[slot].fallback);
  return values;
}

}  // namespace zelkova
