#include <gtest/gtest.h>

#include "session/QuotedRows.h"

namespace {

stuCodeInfo Row(const std::string& code, uint32_t last) {
  stuCodeInfo row;
  row.strCode = code;
  row.uLastRaw = last;
  return row;
}

// A burst folds into one task: each goods once, in order of first arrival,
// with its latest copy; taking the rows lets the next quote queue a task.
TEST(QuotedRows, ABurstQueuesOneTaskAndKeepsTheLatestRowOfEachGoods) {
  CQuotedRows rows;
  EXPECT_TRUE(rows.Add({Row("B", 1), Row("A", 1)}));
  EXPECT_FALSE(rows.Add({Row("B", 2)}));
  EXPECT_FALSE(rows.Add({}));
  const std::vector<stuCodeInfo> taken = rows.Take();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].strCode, "B");
  EXPECT_EQ(taken[0].uLastRaw, 2u);
  EXPECT_EQ(taken[1].strCode, "A");
  EXPECT_TRUE(rows.Take().empty());
  EXPECT_TRUE(rows.Add({Row("A", 3)}));
  EXPECT_EQ(rows.Take().at(0).uLastRaw, 3u);
}

}  // namespace
