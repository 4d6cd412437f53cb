/*
 * Keeps the formulas, groups and period tables of each kind in memory, in one static array of
 * lists reached by kind. The setters fill a kind with defaults, the lookups search by name, and
 * LinkPeriodSets, run once the formulas are in place, ties each to its period table. Records are
 * shared, so a holder keeps an old one after the lists are rebuilt. Nothing here locks; the
 * exported members hold the library lock around their calls.
 */
#include "FormulaStore.h"

#include <strings.h>

#include <array>
#include <cstring>
#include <new>

#include "GbkText.h"
#include "Value.h"

namespace zelkova {
namespace {

std::array<stuKindLists, kFormulaKindCount>& AllLists() {
  static std::array<stuKindLists, kFormulaKindCount> lists;
  return lists;
}

stuFormulaKind MakeKind(short kind, const char* key, const char* utf8Name) {
  stuFormulaKind k{};
  k.kind = kind;
  CopyField(k.key, sizeof k.key, key);
  CopyField(k.name, sizeof k.name, Gbk(utf8Name));
  return k;
}

std::shared_ptr<stuFormula> MakeFormula(const char* name, const char* utf8Title, const char* gridInfo,
                                        const char* utf8Params, const char* utf8Body) {
  auto f = std::make_unique<stuFormula>();
  f->kind = kKindIndicator;
  CopyField(f->name, sizeof f->name, name);
  CopyField(f->title, sizeof f->title, Gbk(utf8Title));
  CopyField(f->gridInfo, sizeof f->gridInfo, gridInfo);
  CopyField(f->paramText, sizeof f->paramText, Gbk(utf8Params));
  f->body = Gbk(utf8Body);
  return f;
}

}  // namespace

// Clears the whole field because records go to file byte for byte, then keeps at most size - 1
// bytes so that a NUL remains. size must be at least 1; a null text leaves the field empty.
void CopyField(char* field, size_t size, const char* text) {
  std::memset(field, 0, size);
  if (text) std::memcpy(field, text, strnlen(text, size - 1));
}

int ClampKind(int kind) { return kind < 0 ? 0 : (kind >= kFormulaKindCount ? kFormulaKindCount - 1 : kind); }

const stuFormulaKind& FormulaKind(int kind) {
  static const std::array<stuFormulaKind, kFormulaKindCount> kinds = {
      MakeKind(0, "ZBFormu", "指标公式"),     MakeKind(1, "TJFormu", "条件选股公式"),
      MakeKind(2, "JYFormu", "交易系统公式"), MakeKind(3, "KLFormu", "五彩K线公式"),
      MakeKind(4, "FCFormu", "自定义函数公式"),
  };
  return kinds[ClampKind(kind)];
}

// Out-of-range kinds land on the nearest list here, while ShareFormula and FormulaCount refuse
// them.
stuKindLists& KindLists(int kind) { return AllLists()[ClampKind(kind)]; }

// Gives 0 to 210. "AB" runs 65, then 130 ^ 66 = 192; a further "C" gives 384 ^ 67 = 451, whose
// remainder is 29. Bytes from 0x80 up are sign-extended, which can make r negative, hence the
// flip.
int NameHash(const char* name) {
  uint32_t h = 0;
  for (const char* p = name; p && *p; ++p) h = (2u * h) ^ static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(*p)));
  int32_t r = static_cast<int32_t>(h) % 211;
  return r < 0 ? -r : r;
}

namespace {
uint64_t generation = 0;
}  // namespace

uint64_t StoreGeneration() { return generation; }
void NoteStoreChange() { ++generation; }

std::shared_ptr<stuFormula> ShareFormula(int kind, const char* name) {
  if (kind < 0 || kind >= kFormulaKindCount || !name) return nullptr;
  for (auto& f : AllLists()[kind].formulas)
    if (strcasecmp(f->name, name) == 0) return f;
  return nullptr;
}

// The share ends on return, so the pointer lasts only while the list or another holder keeps the
// formula.
stuFormula* FindFormula(int kind, const char* name) { return ShareFormula(kind, name).get(); }

int FormulaCount(int kind) {
  if (kind < 0 || kind >= kFormulaKindCount) return 0;
  return static_cast<int>(AllLists()[kind].formulas.size());
}

void SetDefaultGroups(stuKindLists& lists) {
  static const char* const kNames[] = {"大势型", "超买超卖型", "趋势型", "能量型", "成交量型", "均线型", "其他"};
  lists.groups.clear();
  for (const char* n : kNames) {
    auto g = std::make_unique<stuFormulaGroup>();
    CopyField(g->name, sizeof g->name, Gbk(n));
    lists.groups.push_back(std::move(g));
  }
}

void SetDefaultFormulas(stuKindLists& lists) {
  lists.formulas.clear();
  lists.formulas.push_back(MakeFormula("TestZB", "测试指标", "0.0", "", "T:12;"));
  lists.formulas.push_back(MakeFormula("ZB2Param", "测试指标参数", "0.0",
                                       "N:^P(1,100,80,2,10);/*依次定义参数最小,最大,缺省值,步长等*/\r\n"
                                       "M:^P(1,100,80,2,10);",
                                       "T:N;\r\nS:M;"));
}

void* stuPeriodSet::operator new(size_t size) {
  // `values` sits at offset 102: start the record 2 bytes past an aligned block.
  auto* block = static_cast<char*>(::operator new(size + 2, std::align_val_t{alignof(float)}));
  // 102 + 2 is 104, a multiple of 4, so the floats are aligned. operator delete must step back the
  // same 2 bytes.
  return block + 2;
}

void stuPeriodSet::operator delete(void* p) {
  ::operator delete(static_cast<char*>(p) - 2, std::align_val_t{alignof(float)});
}

std::shared_ptr<stuPeriodSet> NewPeriodSet(int kind, const char* name) {
  auto s = std::make_unique<stuPeriodSet>();
  // Zeroes the unused bytes as well, since EncodeRecords writes the record whole.
  std::memset(s.get(), 0, sizeof *s);
  s->kind = static_cast<int16_t>(ClampKind(kind));
  CopyField(s->name, sizeof s->name, name);
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 12; ++j) s->values[i][j] = EmptyValue();
  return s;
}

void LinkPeriodSets(int kind) {
  stuKindLists& lists = KindLists(kind);
  if (lists.periods.empty())
    for (auto& f : lists.formulas) lists.periods.push_back(NewPeriodSet(kind, f->name));
  // Any old link is dropped first. The first table whose name matches, ignoring case, wins, so two
  // formulas of the same name share it.
  for (auto& f : lists.formulas) {
    f->periods = nullptr;
    for (auto& s : lists.periods)
      if (strncasecmp(s->name, f->name, sizeof s->name) == 0) {
        f->periods = s;
        break;
      }
    if (!f->periods) {
      lists.periods.push_back(NewPeriodSet(kind, f->name));
      f->periods = lists.periods.back();
    }
  }
}

}  // namespace zelkova
