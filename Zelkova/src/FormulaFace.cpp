// The exported members. Each takes the library lock, so that the chart threads
// and the dialogs may call in from several threads.
#include "zelkova/FormulaFace.h"

#include <cstring>
#include <string>

#include "CalcFace.h"
#include "FormulaStore.h"

using zelkova::Calculator;
using zelkova::LibraryLock;

namespace {
using Guard = std::lock_guard<std::recursive_mutex>;
}

CFormulaFace::CFormulaFace() = default;
CFormulaFace::CFormulaFace(const CFormulaFace&) = default;
CFormulaFace::~CFormulaFace() = default;
CFormulaFace& CFormulaFace::operator=(const CFormulaFace&) = default;

float* CFormulaFace::operator[](int i) {
  Guard g(LibraryLock());
  return Calculator().Line(i);
}

const char* CFormulaFace::GetLastErr() {
  Guard g(LibraryLock());
  return Calculator().LastErr();
}

int CFormulaFace::SizeAtSet(short kind) {
  Guard g(LibraryLock());
  return zelkova::FormulaCount(kind);
}

char* CFormulaFace::GetFormulaGridInfo(char* name) {
  Guard g(LibraryLock());
  zelkova::stuFormula* f = Calculator().current;
  if (!f || !name || std::strcmp(f->name, name) != 0) return nullptr;
  return f->gridInfo;
}

void CFormulaFace::RegisterDataIO(PDataIO fn) {
  Guard g(LibraryLock());
  Calculator().dataIO = fn;
}

void CFormulaFace::ResetIt() {
  Guard g(LibraryLock());
  Calculator().ResetIt();
}

int CFormulaFace::SelectFormular(short kind, const char* name) {
  Guard g(LibraryLock());
  return Calculator().SelectFormular(kind, name);
}

int CFormulaFace::Calc(short kind, const char* name, const SHistoryUnit* bars, short count) {
  Guard g(LibraryLock());
  return Calculator().CalcBars(kind, name, bars, count);
}

int CFormulaFace::GetOutVarSize() {
  Guard g(LibraryLock());
  return static_cast<int>(Calculator().OutVars().size());
}

int CFormulaFace::GetRegParSize() {
  Guard g(LibraryLock());
  return static_cast<int>(Calculator().RegPars().size());
}

const char* CFormulaFace::GetOutVarWord(int i) {
  Guard g(LibraryLock());
  const auto& lines = Calculator().OutVars();
  return i >= 0 && i < static_cast<int>(lines.size()) ? lines[i].name : nullptr;
}

const char* CFormulaFace::GetParaName(int i) {
  Guard g(LibraryLock());
  const auto& pars = Calculator().RegPars();
  return i >= 0 && i < static_cast<int>(pars.size()) ? pars[i].name : nullptr;
}

float CFormulaFace::GetRegParFloat(int i) {
  Guard g(LibraryLock());
  const auto& pars = Calculator().RegPars();
  return i >= 0 && i < static_cast<int>(pars.size()) ? pars[i].fallback : 0.0f;
}

int CFormulaFace::GetOutVarProperty(int i) {
  Guard g(LibraryLock());
  const auto& lines = Calculator().OutVars();
  return i >= 0 && i < static_cast<int>(lines.size()) ? lines[i].property : 0;
}

float (&CFormulaFace::PeriodsPar(int i))[12] {
  Guard g(LibraryLock());
  return Calculator().PeriodsPar(i);
}

int CFormulaFace::SetRegParFloat(int i, float v) {
  Guard g(LibraryLock());
  Calculator().SetOverride(i, zelkova::NumberValue(v));
  return 1;
}

const char* CFormulaFace::FormuCode(int i, short kind) {
  Guard g(LibraryLock());
  if (i < 0 || i >= zelkova::FormulaCount(kind)) return nullptr;
  return zelkova::KindLists(kind).formulas[i]->name;
}

const char* CFormulaFace::FormuName(int i, short kind) {
  Guard g(LibraryLock());
  if (i < 0 || i >= zelkova::FormulaCount(kind)) return nullptr;
  return zelkova::KindLists(kind).formulas[i]->title;
}

const char* CFormulaFace::FormuEnumName(int i) {
  Guard g(LibraryLock());
  if (i < 0 || i >= zelkova::FormulaCount(0)) return nullptr;
  int hash = zelkova::KindLists(0).formulas[i]->groupHash;
  for (int k = 0; k < zelkova::kFormulaKindCount; ++k)
    for (const auto& group : zelkova::KindLists(k).groups)
      if (zelkova::NameHash(std::string(group->name, strnlen(group->name, sizeof group->name)).c_str()) == hash)
        return group->name;
  return nullptr;
}

void CFormulaFace::InitDefineTech() {
  Guard g(LibraryLock());
  // The lists are rebuilt: nothing may keep pointing into the old records.
  Calculator().current = nullptr;
  for (int k = 0; k < zelkova::kFormulaKindCount; ++k) zelkova::LoadKind(k);
}

void CFormulaFace::ExitDefineTech() {
  Guard g(LibraryLock());
  for (int k = 0; k < zelkova::kFormulaKindCount; ++k) zelkova::SaveKind(k);
}
