/*
 * Checks the formula store directly: the byte layout of its records, kind lookup, name hashing,
 * loading of defaults and the linking of period tables. The tests work on the shared per-kind
 * lists, so a test that needs a known state loads or clears the lists itself.
 */
#include "FormulaStore.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "GbkTestUtil.h"
#include "Value.h"

using namespace zelkova;

// The fields follow each other without padding, as the odd offsets show: bodyLen sits at 813 and
// noteLen four bytes later at 817. The period table takes 8 slots of 12 four-byte values, so 102 +
// 384 = 486.
TEST(FormulaStore, RecordLayoutMatchesTheFile) {
  EXPECT_EQ(offsetof(stuFormulaRecord, name), 2u);
  EXPECT_EQ(offsetof(stuFormulaRecord, title), 102u);
  EXPECT_EQ(offsetof(stuFormulaRecord, groupHash), 153u);
  EXPECT_EQ(offsetof(stuFormulaRecord, gridInfo), 213u);
  EXPECT_EQ(offsetof(stuFormulaRecord, paramText), 313u);
  EXPECT_EQ(offsetof(stuFormulaRecord, bodyLen), 813u);
  EXPECT_EQ(offsetof(stuFormulaRecord, noteLen), 817u);
  EXPECT_EQ(offsetof(stuPeriodSet, values), 102u);
  EXPECT_EQ(offsetof(stuPeriodSet, reserved), 486u);
}

TEST(FormulaStore, KindsTableAndClamping) {
  EXPECT_STREQ(FormulaKind(0).key, "ZBFormu");
  EXPECT_STREQ(FormulaKind(4).key, "FCFormu");
  // FormulaKind clamps a bad kind to the nearest valid one, whereas FormulaCount answers 0 for it.
  EXPECT_EQ(FormulaKind(9).kind, 4);
  EXPECT_EQ(FormulaKind(-3).kind, 0);
  EXPECT_EQ(FormulaKind(2).name, G("交易系统公式"));
}

TEST(FormulaStore, NameHash) {
  EXPECT_EQ(NameHash(""), 0);
  // "ab": h = (2*'a') ^ 'b' = 194 ^ 98 = 160
  EXPECT_EQ(NameHash("ab"), 160);
  // Signed bytes drive h negative; the result stays in 0..210.
  for (const char* n : {"其他", "大势型", "超买超卖型", "均线型"}) {
    int h = NameHash(G(n).c_str());
    EXPECT_GE(h, 0);
    EXPECT_LE(h, 210);
  }
}

TEST(FormulaStore, LoadWithoutFilesGivesKindZeroDefaultsOnce) {
  for (int k = 0; k < kFormulaKindCount; ++k) LoadKind(k);
  // A second load must not add the defaults again, so the count stays 2.
  LoadKind(0);
  ASSERT_EQ(FormulaCount(0), 2);
  EXPECT_EQ(FormulaCount(1), 0);
  EXPECT_EQ(FormulaCount(5), 0);
  EXPECT_EQ(FormulaCount(-1), 0);
  const stuKindLists& zb = KindLists(0);
  ASSERT_EQ(zb.groups.size(), 7u);
  EXPECT_EQ(std::string(zb.groups[6]->name), G("其他"));
  // The lookup ignores case but the record keeps its own spelling.
  stuFormula* f = FindFormula(0, "zb2PARAM");
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(f->name, "ZB2Param");
  EXPECT_EQ(f->body, "T:N;\r\nS:M;");
  EXPECT_EQ(static_cast<int>(f->groupHash), 0);
  EXPECT_EQ(f->periods, nullptr);
  EXPECT_EQ(FindFormula(1, "TestZB"), nullptr);
  EXPECT_EQ(FindFormula(0, "nothere"), nullptr);
}

TEST(FormulaStore, PeriodTablesAreLinkedAndStayPut) {
  stuKindLists& lists = KindLists(3);
  lists.formulas.clear();
  lists.periods.clear();
  auto a = std::make_unique<stuFormula>();
  CopyField(a->name, sizeof a->name, "Alpha");
  lists.formulas.push_back(std::move(a));
  LinkPeriodSets(3);
  ASSERT_EQ(lists.periods.size(), 1u);
  stuPeriodSet* first = lists.formulas[0]->periods.get();
  ASSERT_NE(first, nullptr);
  // Slot 7, value 11 is the last cell, so a new table is filled as empty right to its end.
  EXPECT_TRUE(IsEmpty(first->values[7][11]));
  // Growing the list from 1 to 51 makes the vector reallocate; the first table must keep its
  // address, since callers hold references into it.
  for (int i = 0; i < 50; ++i) {
    auto b = std::make_unique<stuFormula>();
    CopyField(b->name, sizeof b->name, ("B" + std::to_string(i)).c_str());
    lists.formulas.push_back(std::move(b));
  }
  LinkPeriodSets(3);
  EXPECT_EQ(lists.periods.size(), 51u);
  EXPECT_EQ(lists.formulas[0]->periods.get(), first);
  // The lists outlive this test, so kind 3 is left empty for the others.
  lists.formulas.clear();
  lists.periods.clear();
}
