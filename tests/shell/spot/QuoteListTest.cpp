/*
 * Checks the quote list in two parts: the column widths worked out from a layout, and the rows as
 * quotes arrive. Rows are found by goods code and hold sell, buy, high, low and time in columns 3
 * to 7. A row's high and low are coloured by comparison with the texts already there, so the
 * updates build on each other.
 */
#include "SpotFixture.h"
#include "shell/spot/QuoteList.h"
#include "shell/spot/SpotTexts.h"

using QuoteListTest = SpotFixture;

TEST_F(QuoteListTest, ColumnsFollowTheSplitAndTheCodeSwitch) {
  // Divisions drop the remainder: 735 / 6 = 122.5 gives 122. In the last case (400 − 65) / 7 is
  // only 47, hence the floor of 75.
  struct Case {
    stuQuoteListLayout layout;
    int codeWidth, unit;
  } cases[] = {
      {{true, 1920, 800, 0, 1}, 105, 105},   // (800 − 65) / 7
      {{true, 1920, 800, 0, 0}, 0, 122},     // (800 − 65) / 6
      {{true, 1920, 800, 1, 1}, 150, 150},   // the other side of the split: (1120 − 65) / 7
      {{false, 1920, 1200, 0, 1}, 80, 80},   // (1920 − 1200) / 9
      {{true, 1024, 400, 0, 1}, 75, 75},     // raised to 75
  };
  for (const Case& c : cases) {
    const auto cols = QuoteListColumns(c.layout);
    ASSERT_EQ(cols.size(), 8u);
    EXPECT_EQ(cols[0].width, 20);
    // A hidden code column stays in the list at width 0, so the columns after it keep their
    // indexes.
    EXPECT_EQ(cols[1].width, c.codeWidth);
    EXPECT_EQ(cols[3].width, c.unit);
    EXPECT_EQ(cols[3].align, DuiAlign::Right);
    EXPECT_EQ(cols[7].align, DuiAlign::Center);
  }
}

TEST_F(QuoteListTest, RowsInDisplayOrderAndQuotesColouredByDirection) {
  AddGoods("CU", "铜", 1, 2);
  AddGoods("AG", "白银", 1, 0);
  AddGoods("AU", "黄金", 1, 1);
  AddGoods("ZN", "锌", 1, 1);  // a display number given twice still lists every goods
  CDlgBase* dlg = Window();
  CDuiGridCtrl* grid = Grid(dlg, "gridctrl_quote");
  InitQuoteList(grid, session, {true, 1920, 800, 0, 1});
  ASSERT_EQ(grid->GetRowCount(), 4);
  EXPECT_EQ(grid->GetSubItemText(0, 1), "AG");
  EXPECT_EQ(grid->GetSubItemText(1, 1), "AU");
  EXPECT_EQ(grid->GetSubItemText(2, 1), "ZN");
  EXPECT_EQ(grid->GetSubItemText(3, 1), "CU");
  EXPECT_EQ(grid->GetSubItemText(0, 5), "-");

  auto color = [&](int row, int col) {
    GridItemInfo info;
    grid->GetCellInfo(row, col, info);
    return info.color;
  };
  // The code matches without regard to case or surrounding blanks, so " ag " reaches the row of
  // AG.
  ASSERT_TRUE(UpdateQuoteListRow(grid, " ag ", "101.50", "101.00", "102.00", "99.00", "10:00:01", 0));
  EXPECT_EQ(color(0, 3), kRiseColor);
  ASSERT_TRUE(UpdateQuoteListRow(grid, "AG", "101.20", "100.70", "102.00", "98.50", "10:00:02", 1));
  EXPECT_EQ(grid->GetSubItemText(0, 3), "101.20");
  EXPECT_EQ(color(0, 3), kFallColor);
  EXPECT_EQ(color(0, 4), kFallColor);
  EXPECT_EQ(color(0, 5), kFlatColor);  // the same high stays white
  EXPECT_EQ(color(0, 6), kFallColor);  // a lower low
  // Direction 2 turns the prices flat, while the high still turns to the rise colour, since 102.50
  // is above 102.00.
  ASSERT_TRUE(UpdateQuoteListRow(grid, "AG", "101.20", "100.70", "102.50", "98.50", "10:00:03", 2));
  EXPECT_EQ(color(0, 3), kFlatColor);
  EXPECT_EQ(color(0, 5), kRiseColor);
  EXPECT_EQ(grid->GetSubItemText(0, 7), "10:00:03");
  // A goods without a row is reported as false.
  EXPECT_FALSE(UpdateQuoteListRow(grid, "PT", "1", "1", "1", "1", "", 0));
}
