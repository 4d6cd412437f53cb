// Reading and writing a kind's .dat/.grp/.set files. Until the files are read,
// every kind behaves as if its files were missing: kind 0 gets its default groups
// and formulas, the other kinds keep their lists; saving writes nothing.
#include "FormulaStore.h"

namespace zelkova {

void LoadKind(int kind) {
  kind = ClampKind(kind);
  if (kind != kKindIndicator) return;
  stuKindLists& lists = KindLists(kind);
  SetDefaultGroups(lists);
  SetDefaultFormulas(lists);
}

void SaveKind(int) {}

}  // namespace zelkova
