// The exported members. Each takes the library lock, so that the chart threads
// and the dialogs may call in from several threads.
//
// What a member hands out by pointer is the calling thread's own copy, made
// under the lock, so another thread's run or reload can neither change nor
// free it: a text stays valid until the same thread asks the same member for the
// same item again, a line until the thread asks for that line after a newer run.
// PeriodsPar alone points into the store, at the selected formula's period
// table, which the calculator's share keeps alive.
#include "zelkova/FormulaFace.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CalcFace.h"
#include "DialogHooks.h"
#include "FormulaStore.h"

using zelkova::Calculator;
using zelkova::LibraryLock;

namespace {
using Guard = std::lock_guard<std::recursive_mutex>;

enum class Member { LastErr, GridInfo, OutVarWord, ParaName, FormuCode, FormuName, FormuEnumName };

// The calling thread's copy of a text, under the member and item it came from.
char* ThreadCopy(Member member, int item, const char* text) {
  if (text == nullptr) return nullptr;
  thread_local std::map<std::pair<Member, int>, std::string> copies;
  std::string& copy = copies[{member, item}];
  copy = text;
  return copy.data();
}

// The same for a text in a fixed field, which need not end in a NUL.
char* ThreadCopy(Member member, int item, const char* field, size_t size) {
  return ThreadCopy(member, item, std::string(field, strnlen(field, size)).c_str());
}
}  // namespace

CFormulaFace::CFormulaFace() = default;
CFormulaFace::CFormulaFace(const CFormulaFace&) = default;
CFormulaFace::~CFormulaFace() = default;
CFormulaFace& CFormulaFace::operator=(const CFormulaFace&) = default;

float* CFormulaFace::operator[](int i) {
  Guard g(LibraryLock());
  const float* line = Calculator().Line(i);
  if (line == nullptr) return nullptr;
  struct Copy {
    uint64_t run = 0;
    const float* from = nullptr;
    std::vector<float> values;
  };
  thread_local std::map<int, Copy> copies;
  Copy& copy = copies[i];
  const size_t count = static_cast<size_t>(std::max(Calculator().BarCount(), 0));
  if (copy.run != Calculator().runNumber || copy.from != line || copy.values.size() != count) {
    copy.run = Calculator().runNumber;
    copy.from = line;
    copy.values.assign(line, line + count);
  }
  return copy.values.data();
}

const char* CFormulaFace::GetLastErr() {
  Guard g(LibraryLock());
  return ThreadCopy(Member::LastErr, 0, Calculator().LastErr());
}

int CFormulaFace::SizeAtSet(short kind) {
  Guard g(LibraryLock());
  return zelkova::FormulaCount(kind);
}

char* CFormulaFace::GetFormulaGridInfo(char* name) {
  Guard g(LibraryLock());
  const zelkova::stuFormula* f = Calculator().current.get();
  if (!f || !name || std::strcmp(f->name, name) != 0) return nullptr;
  return ThreadCopy(Member::GridInfo, 0, f->gridInfo, sizeof f->gridInfo);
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
  return i >= 0 && i < static_cast<int>(lines.size()) ? ThreadCopy(Member::OutVarWord, i, lines[i].name) : nullptr;
}

const char* CFormulaFace::GetParaName(int i) {
  Guard g(LibraryLock());
  const auto& pars = Calculator().RegPars();
  return i >= 0 && i < static_cast<int>(pars.size()) ? ThreadCopy(Member::ParaName, i, pars[i].name) : nullptr;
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
  const auto& f = *zelkova::KindLists(kind).formulas[i];
  return ThreadCopy(Member::FormuCode, kind * 100000 + i, f.name, sizeof f.name);
}

const char* CFormulaFace::FormuName(int i, short kind) {
  Guard g(LibraryLock());
  if (i < 0 || i >= zelkova::FormulaCount(kind)) return nullptr;
  const auto& f = *zelkova::KindLists(kind).formulas[i];
  return ThreadCopy(Member::FormuName, kind * 100000 + i, f.title, sizeof f.title);
}

const char* CFormulaFace::FormuEnumName(int i) {
  Guard g(LibraryLock());
  if (i < 0 || i >= zelkova::FormulaCount(0)) return nullptr;
  int hash = zelkova::KindLists(0).formulas[i]->groupHash;
  for (int k = 0; k < zelkova::kFormulaKindCount; ++k)
    for (const auto& group : zelkova::KindLists(k).groups)
      if (zelkova::NameHash(std::string(group->name, strnlen(group->name, sizeof group->name)).c_str()) == hash)
        return ThreadCopy(Member::FormuEnumName, i, group->name, sizeof group->name);
  return nullptr;
}

void CFormulaFace::InitDefineTech() {
  // The editor works on the lists being replaced; it goes first, outside the
  // lock, since closing it waits for its handler.
  if (zelkova::dialogs::CloseEditor) zelkova::dialogs::CloseEditor();
  Guard g(LibraryLock());
  // The lists are rebuilt; the selected formula keeps its old record until
  // another is selected.
  for (int k = 0; k < zelkova::kFormulaKindCount; ++k) zelkova::LoadKind(k);
}

void CFormulaFace::ExitDefineTech() {
  {
    Guard g(LibraryLock());
    for (int k = 0; k < zelkova::kFormulaKindCount; ++k) zelkova::SaveKind(k);
  }
  if (zelkova::dialogs::CloseEditor) zelkova::dialogs::CloseEditor();
}
